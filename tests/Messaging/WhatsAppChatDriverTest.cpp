/*
 * Tests WhatsAppChatDriver against a scripted accessibility tree of the desktop app.
 * whatsAppWindow builds the window as JSON, and MessagingDesk supplies the tree, workspace and
 * virtual clock. ScriptedWhatsAppTree and ScriptedWhatsAppKeys are swapped into the services for
 * accessibility and keys. reply() starts an asynchronous send that writes into a shared
 * ReplyResult, then advances the clock so every step runs before the result is read. The tests
 * cover reading the window, matching a name to exactly one row, refusing drafts, checking the chat
 * again before Return, pasting through the clipboard, and opening a chat.
 */
#include "Messaging/WhatsAppChatDriver.h"
#include "ScriptedWhatsApp.h"

#include <QMimeData>

namespace {

using WhatsAppChatDriver::ReplyResult;
using WhatsAppChatDriver::WindowReading;

// WhatsApp's window: 1000 × 700 at (0, 0); chat rows 300 wide on the left; the conversation
// header at the top right; the message field at the bottom right (x 320). Pressing a row puts its
// chat's name in the header.
QByteArray whatsAppWindow(const QStringList &rowTitles, const QString &header, const QString &fieldValue = {})
{
    // A row's press sets the header to the part of its title before the first ", ". "Anna, 10:02,
    // ciao" therefore opens a chat headed "Anna". Rows stack 60 high from y 100, so row2 sits at
    // 220.
    QStringList rows;
    for (int i = 0; i < rowTitles.size(); ++i) {
        const QString name = rowTitles[i].section(QStringLiteral(", "), 0, 0);
        rows << QStringLiteral(R"({"id": "row%1", "AXRole": "AXButton", "AXTitle": "%2",
            "AXPosition": {"point": [0, %3]}, "AXSize": {"size": [300, 60]},
            "onPress": [{"set": "AXTitle", "value": "%4", "target": "header"}]})")
                    .arg(i)
                    .arg(rowTitles[i])
                    .arg(100 + 60 * i)
                    .arg(name);
    }
    // The call button is small (30 × 30) and far right, so it is no row. The field's hint is a
    // placeholder, not its value, so an empty fieldValue reads as no text.
    const QString window = QStringLiteral(R"({"AXFocusedWindow": {"AXRole": "AXWindow",
        "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [1000, 700]},
        "AXChildren": [
          {"AXRole": "AXGroup", "AXChildren": [%1]},
          {"id": "header", "AXRole": "AXButton", "AXTitle": "%2",
           "AXPosition": {"point": [330, 10]}, "AXSize": {"size": [220, 40]}},
          {"AXRole": "AXButton", "AXDescription": "Videochiamata",
           "AXPosition": {"point": [900, 10]}, "AXSize": {"size": [30, 30]}},
          {"id": "field", "AXRole": "AXTextArea", "AXValue": "%3", "AXPlaceholderValue": "Scrivi un messaggio",
           "AXPosition": {"point": [320, 640]}, "AXSize": {"size": [660, 40]}}
        ]}})")
                               .arg(rows.join(','), header, fieldValue);
    return window.toUtf8();
}

class ChatDriverTest : public ::testing::Test
{
protected:
    // The editor starts in front, so a reply must bring WhatsApp forward and then hand focus back.
    void SetUp() override { desk.workspace.setFrontmost(MessagingDesk::editorPid); }

    ReplyServices services()
    {
        // Starts from the desk's services and swaps in the scripted tree and keys, so presses and
        // typed text follow the WhatsApp script.
        ReplyServices s = desk.services();
        s.accessibility = &tree;
        s.keys = &keys;
        return s;
    }
    ReplyResult reply(const QString &text, const QString &name)
    {
        // A shared pointer lets the driver keep writing after reply() returns. "unanswered" stays
        // in detail if the run never finishes within the 30 virtual seconds advanced below.
        auto result = std::make_shared<ReplyResult>();
        result->detail = "unanswered";
        WhatsAppChatDriver::reply(text, name, desk.editor(), services(), result);
        desk.clock.advance(30);
        return *result;
    }
    std::optional<WindowReading> reading()
    {
        return WhatsAppChatDriver::readWindow(desk.tree.application(MessagingDesk::whatsAppPid));
    }

    MessagingDesk desk;
    ScriptedWhatsAppTree tree{desk.tree};
    ScriptedWhatsAppKeys keys{tree, desk.workspace, desk.clock};
};

TEST_F(ChatDriverTest, ReadsRowsHeaderAndField)
{
    desk.loadWhatsApp(whatsAppWindow({"Anna, 10:02, ciao", "Bruno"}, "Bruno"));
    const std::optional<WindowReading> r = reading();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->header, "Bruno") << "the leftmost header button with a text";
    ASSERT_EQ(r->rows.size(), 2) << "the small call button is no row";
    EXPECT_EQ(r->rows[0].labels, QStringList{"Anna, 10:02, ciao"});
    EXPECT_EQ(r->field, desk.tree.element("field"));
    EXPECT_EQ(WhatsAppChatDriver::fieldText(r->field), "") << "only the hint shows";
}

TEST_F(ChatDriverTest, AFieldInTheUpperPartOfTheWindowGivesNoReading)
{
    // Only the field moves, up into the window's upper part. readWindow then gives no reading at
    // all, rather than rows without a field.
    QByteArray window = whatsAppWindow({"Anna"}, "Anna");
    window.replace("\"point\": [320, 640]", "\"point\": [320, 400]"); // 400 < 0.6 × 700
    desk.loadWhatsApp(window);
    EXPECT_FALSE(reading());
}

TEST(WhatsAppClean, FoldsWhiteSpaceAndInvisibleMarksButKeepsCase)
{
    // Invisible marks are dropped, runs of spaces, tabs and newlines become one space, and the
    // ends are trimmed. Letter case is left as it is.
    EXPECT_EQ(WhatsAppChatDriver::clean(QStringLiteral(" \u200EAnna\t\n  Rossi\uFE0F ")), "Anna Rossi");
    EXPECT_NE(WhatsAppChatDriver::clean("anna"), WhatsAppChatDriver::clean("Anna"));
}

TEST_F(ChatDriverTest, RepliesIntoTheOneMatchingChat)
{
    // "Anna, 10:02" (row1) matches by its part before the comma, while "Annalisa" does not, so
    // exactly one row is pressed.
    desk.loadWhatsApp(whatsAppWindow({"Bruno", "Anna, 10:02", "Annalisa"}, "Bruno"));
    const ReplyResult result = reply("ci vediamo alle 8", "Anna");
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.detail, "inviato (AXSelectedText)");
    EXPECT_EQ(desk.tree.presses(), QStringList{"row1"});
    EXPECT_EQ(keys.sent, QStringList{"ci vediamo alle 8"});
    EXPECT_EQ(desk.workspace.requests(), (QStringList{"activate 700", "activate 300"}))
        << "WhatsApp forward, then the editor back";
}

TEST_F(ChatDriverTest, TwoRowsWithTheNameAreRefused)
{
    // Two of the five rows carry the name, so nothing is pressed or typed, and the detail gives
    // the count.
    desk.loadWhatsApp(whatsAppWindow({"Anna, 10:02", "Anna", "Bruno", "Carla", "Dario"}, "Bruno"));
    const ReplyResult result = reply("ciao", "Anna");
    EXPECT_EQ(result.failure, "Più chat con lo stesso nome");
    EXPECT_EQ(result.detail, "righe col nome: 2 su 5");
    EXPECT_TRUE(desk.tree.presses().isEmpty());
    EXPECT_TRUE(keys.presses.isEmpty()) << "no key";
}

TEST_F(ChatDriverTest, NoRowAndADraftAreRefused)
{
    desk.loadWhatsApp(whatsAppWindow({}, "Bruno"));
    ReplyResult result = reply("ciao", "Anna");
    EXPECT_EQ(result.failure, "Chat non trovata tra le recenti di WhatsApp");
    EXPECT_EQ(result.detail, "righe col nome: 0 su 0");

    // The user opens Anna's chat, which holds a draft.
    desk.tree.applyEffect(QJsonObject{{"set", "AXTitle"}, {"value", "Anna"}, {"target", "header"}});
    tree.setFieldValue("bozza");
    result = reply("ciao", "Anna");
    EXPECT_EQ(result.failure, "C'è una bozza nella chat: rispondi da WhatsApp");
    EXPECT_TRUE(desk.tree.presses().isEmpty()) << "the open chat is not clicked";
    EXPECT_EQ(tree.fieldValue(), "bozza") << "the draft is not touched";
}

TEST_F(ChatDriverTest, AChatChangedBeforeReturnCancelsTheSend)
{
    desk.loadWhatsApp(whatsAppWindow({"Anna", "Bruno"}, "Anna"));
    // The user opens another chat while the text is being typed (after the focus, before Return).
    desk.clock.after(0.1, [this] {
        desk.tree.applyEffect(QJsonObject{{"set", "AXTitle"}, {"value", "Bruno"}, {"target", "header"}});
    });
    // The header is checked again just before Return. Finding Bruno, the driver leaves the typed
    // text in place and keeps WhatsApp in front.
    const ReplyResult result = reply("ciao", "Anna");
    EXPECT_EQ(result.failure, "Invio annullato: la chat è cambiata");
    EXPECT_EQ(result.detail, "controllo finale fallito (testo lasciato nel campo)");
    EXPECT_TRUE(keys.presses.isEmpty());
    EXPECT_EQ(tree.fieldValue(), "ciao") << "the text stays in the field";
    EXPECT_EQ(desk.workspace.frontmostApplication()->pid, MessagingDesk::whatsAppPid) << "no focus given back";
}

TEST_F(ChatDriverTest, PastesWhenTheFieldIgnoresTypingAndRestoresTheClipboard)
{
    desk.loadWhatsApp(whatsAppWindow({"Anna"}, "Anna"));
    // With takesSelectedText off, setting the selected text has no effect, so the driver falls
    // back to pasting. The user's clipboard, custom MIME type included, must come back unchanged.
    tree.takesSelectedText = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    auto *mine = new QMimeData;
    mine->setText("appunti dell'utente");
    mine->setData("application/x-quillanthor-test", "42");
    // QClipboard takes ownership of the object passed to setMimeData, so it is not deleted here.
    clipboard->setMimeData(mine);

    const ReplyResult result = reply("ciao", "Anna");
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.detail, "inviato (incolla)");
    EXPECT_EQ(keys.sent, QStringList{"ciao"});
    ASSERT_TRUE(clipboard->mimeData());
    EXPECT_EQ(clipboard->text(), "appunti dell'utente");
    EXPECT_EQ(clipboard->mimeData()->data("application/x-quillanthor-test"), "42");
}

TEST_F(ChatDriverTest, AFieldThatKeepsTheTextStillCountsAsSent)
{
    desk.loadWhatsApp(whatsAppWindow({"Anna"}, "Anna"));
    // The field keeps the text after Return. That still counts as sent, with a detail saying so.
    keys.sendEmptiesField = false;
    const ReplyResult result = reply("ciao", "Anna");
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.detail, "Invio premuto, campo non svuotato (AXSelectedText)");
}

TEST_F(ChatDriverTest, RefusesEarlyWithoutTrustOrName)
{
    desk.loadWhatsApp(whatsAppWindow({"Anna"}, "Anna"));
    // A name made only of spaces and invisible marks cleans to empty and is refused before
    // anything else happens.
    EXPECT_EQ(reply("ciao", QStringLiteral(" \u200E ")).failure, "Chat senza nome");
    desk.tree.setTrusted(false);
    EXPECT_EQ(reply("ciao", "Anna").failure, "Serve il permesso Accessibilità");
    EXPECT_TRUE(desk.workspace.requests().isEmpty()) << "WhatsApp is neither launched nor activated";
}

TEST_F(ChatDriverTest, OpenChatPressesTheOneRowAndReportsTheFront)
{
    desk.loadWhatsApp(whatsAppWindow({"Anna", "Bruno"}, "Bruno"));
    auto opened = std::make_shared<bool>(false);
    // openChat presses the matching row only when the header does not already show the name. It
    // reports through the shared bool.
    WhatsAppChatDriver::openChat("Anna", services(), opened);
    desk.clock.advance(10);
    EXPECT_TRUE(*opened);
    EXPECT_EQ(desk.tree.presses(), QStringList{"row0"});

    // Clears the press record, so the next check sees only new presses.
    desk.tree.resetCounts();
    WhatsAppChatDriver::openChat("Anna", services(), opened);
    desk.clock.advance(10);
    EXPECT_TRUE(*opened);
    EXPECT_TRUE(desk.tree.presses().isEmpty()) << "Anna is open now";

    desk.workspace.removeApplication(MessagingDesk::whatsAppPid);
    // With WhatsApp neither running nor installed there is nothing to activate or launch.
    desk.workspace.installed.clear();
    WhatsAppChatDriver::openChat("Anna", services(), opened);
    desk.clock.advance(10);
    EXPECT_FALSE(*opened) << "WhatsApp can't be found";
}

} // namespace
