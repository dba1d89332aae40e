/*
 * Runs TeamsChatDriver::openChat against Teams windows built from JSON fixtures and checks both
 * the returned flag and the note the driver leaves behind. It also checks the pure helpers for
 * name variants, row choice and window keys. TeamsDesk registers the Teams process under teamsPid
 * and loads a window for it. Its open method runs the driver, advances the clock by 10 so the
 * driver's scheduled steps can finish, and then reads the shared result.
 */
#include "Messaging/TeamsChatDriver.h"
#include "MessagingTesting.h"

#include <gtest/gtest.h>

namespace {
constexpr qint32 teamsPid = 900;

struct TeamsDesk : MessagingDesk
{
    TeamsDesk()
    {
        workspace.addApplication({teamsPid, QStringLiteral("com.microsoft.teams2"), QStringLiteral("Microsoft Teams"), {}, false});
    }
    void loadTeams(const QByteArray &window)
    {
        // The window is spliced into the applications map under the key "900". That key must match
        // teamsPid, or the driver finds no window for the process.
        const QByteArray text = "{\"trusted\": true, \"applications\": {\"900\": {\"AXRole\": \"AXApplication\", "
                                "\"AXWindows\": [" + window + "]}}}";
        QJsonParseError error;
        ASSERT_TRUE(tree.load(QJsonDocument::fromJson(text, &error).object())) << tree.error().toStdString();
    }
    bool open(const QString &title)
    {
        // The flag is shared so the driver can set it whenever it finishes. It is read only after
        // the clock has advanced.
        auto result = std::make_shared<bool>(false);
        TeamsChatDriver::openChat(title, services(), result);
        clock.advance(10);
        return *result;
    }
};

// The chat list shows up only after the app bar's chat button is pressed.
const QByteArray hiddenChatList = R"({"AXRole": "AXWindow", "AXTitle": "Attività | Microsoft Teams", "AXSize": {"size": [1200, 800]},
  "AXChildren": [
    {"AXRole": "AXGroup", "AXChildren": [
      {"id": "chatButton", "AXRole": "AXButton", "AXDOMIdentifier": "app-bar-chat-button", "AXDescription": "Chat",
       "onPress": [{"reveal": "list"}]}]},
    {"id": "list", "hidden": true, "AXRole": "AXList", "AXChildren": [
      {"id": "alfa", "AXRole": "AXRow", "actions": ["AXPress"], "AXChildren": [{"AXRole": "AXStaticText", "AXValue": "Progetto Alfa"},
                                                       {"AXRole": "AXStaticText", "AXValue": "Marco: ci sono"}]},
      {"id": "beta", "AXRole": "AXRow", "AXDescription": "Progetto Beta"}]}]})";
} // namespace

TEST(TeamsChatDriver, PressesTheRowThatAppearsAfterTheChatButton)
{
    TeamsDesk desk;
    desk.loadTeams(hiddenChatList);
    // The "Progetto Alfa" part of the title matches the row whose texts join, lowercased, into
    // "progetto alfa marco: ci sono". The chat button has to be pressed first to reveal the hidden
    // list.
    EXPECT_TRUE(desk.open(QStringLiteral("Marco Rossi in Progetto Alfa")));
    EXPECT_EQ(TeamsChatDriver::lastNote(), QStringLiteral("Teams: riga «progetto alfa marco: ci sono» premuta"));
    EXPECT_EQ(desk.tree.presses(), (QStringList{QStringLiteral("chatButton"), QStringLiteral("alfa")}));
}

TEST(TeamsChatDriver, AnswersEveryOutcomeWithItsNote)
{
    {
        TeamsDesk desk;
        desk.loadTeams(hiddenChatList);
        // This title still produces the empty-title note, and the driver returns before asking to
        // activate Teams.
        EXPECT_FALSE(desk.open(QStringLiteral("\u200E ab ")));
        EXPECT_EQ(TeamsChatDriver::lastNote(), QStringLiteral("titolo vuoto"));
        EXPECT_FALSE(desk.workspace.requests().contains(QStringLiteral("activate 900")));
    }
    {
        TeamsDesk desk;
        // A window title that already names the chat counts as success, with its own note.
        desk.loadTeams(R"({"AXRole": "AXWindow", "AXTitle": "Chat | Progetto Alfa | Microsoft Teams"})");
        EXPECT_TRUE(desk.open(QStringLiteral("Marco Rossi in Progetto Alfa")));
        EXPECT_EQ(TeamsChatDriver::lastNote(), QStringLiteral("Teams: chat già aperta"));
    }
    {
        TeamsDesk desk;
        desk.loadTeams(R"({"AXRole": "AXWindow", "AXTitle": "Microsoft Teams",
                           "AXChildren": [{"AXRole": "AXRow", "AXDescription": "Gruppo Gamma"}]})");
        // A chat that cannot be found still returns true. The note lists every row it saw,
        // lowercased.
        EXPECT_TRUE(desk.open(QStringLiteral("Delta")));
        EXPECT_EQ(TeamsChatDriver::lastNote(), QStringLiteral("Teams: chat «delta» non trovata · righe viste: gruppo gamma"));
    }
    {
        MessagingDesk desk;
        // Only a helper with a related bundle identifier is running, so the driver finds no Teams
        // and turns the flag from true to false.
        desk.workspace.addApplication({901, QStringLiteral("com.microsoft.teams2.helper"), QStringLiteral("Helper"), {}, false});
        desk.loadWhatsApp(R"({"AXRole": "AXApplication"})");
        auto result = std::make_shared<bool>(true);
        TeamsChatDriver::openChat(QStringLiteral("Progetto Alfa"), desk.services(), result);
        desk.clock.advance(5);
        EXPECT_FALSE(*result);
        EXPECT_EQ(TeamsChatDriver::lastNote(), QStringLiteral("Teams non in esecuzione"));
    }
}

TEST(TeamsChatDriver, NameVariantsAndRowChoice)
{
    // The variants are the full title first, then the part after " in ", then the part before it,
    // all lowercased. In the second case "al" is not kept as a variant of its own, while "marco
    // rossi" is.
    EXPECT_EQ(TeamsChatDriver::nameVariants(QStringLiteral("Marco Rossi in Progetto Alfa")),
              (QStringList{"marco rossi in progetto alfa", "progetto alfa", "marco rossi"}));
    EXPECT_EQ(TeamsChatDriver::nameVariants(QStringLiteral("Al in Progetto")), (QStringList{"al in progetto", "progetto"}));
    const QList<TeamsChatDriver::Row> rows{{{}, "progetto alfa nord"}, {{}, "progetto alfa sud"}, {{}, "chat marco rossi"}};
    // Two rows start with "progetto alfa", so that variant is ambiguous. The next variant picks
    // the only row that contains "marco rossi".
    EXPECT_EQ(TeamsChatDriver::bestRow(rows, {"progetto alfa", "marco rossi"})->label, "chat marco rossi")
        << "two rows starting with the first variant decide nothing";
    // With no second variant to fall back on, the ambiguity leaves no row chosen.
    EXPECT_FALSE(TeamsChatDriver::bestRow(rows, {"progetto alfa"}).has_value());
}

TEST(TeamsChatDriver, WindowTitleNamesTheCardsOfItsChat)
{
    const QStringList cards{QStringLiteral("Marco Rossi in Progetto Alfa"), QStringLiteral("Luisa Bianchi")};
    // Only the card that matches the chat in the window title gets a key: the "wt:teams:" prefix
    // followed by the card title in lowercase. A blank window title gives no keys at all.
    EXPECT_EQ(TeamsChatDriver::windowKey(cards, QStringLiteral("Chat | Progetto Alfa | Microsoft Teams")),
              QSet<QString>{QStringLiteral("wt:teams:marco rossi in progetto alfa")});
    EXPECT_TRUE(TeamsChatDriver::windowKey(cards, QStringLiteral("   ")).isEmpty());
}
