/*
 * Exercises CallWatcher's button presses, window hiding and restoring, the end of a call and its
 * bounded event diary. It uses a messaging test desk whose accessibility tree holds a calling
 * window with accept and decline buttons. The watcher is built on the desk's tree, workspace and
 * clock. Each test sets the watcher's public fields to the state it needs before calling one
 * method, and onEnd records the caller of each ended call. A separate test checks the call card
 * for an application the catalog does not know.
 */
#include "Messaging/CallWatcher.h"
#include "MessagingTesting.h"
#include "Notch/Core/CardFactories.h"
#include "Platform/FixtureAppCatalog.h"

#include <QRegularExpression>

namespace {

// A calling application's window with its two buttons; declining has its own action.
const QByteArray callingApp = R"({"AXFocusedWindow": {"id": "callWindow", "AXRole": "AXWindow",
    "AXPosition": {"point": [5000, 5000]}, "AXMinimized": 1, "actions": ["AXRaise"],
    "AXChildren": [
      {"id": "accept", "AXRole": "AXButton", "AXTitle": "Accetta"},
      {"id": "decline", "AXRole": "AXButton", "AXTitle": "Rifiuta", "actions": ["AXPress"], "pressResult": -25204}
    ]}})";

class CallWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk.loadWhatsApp(callingApp);
        watcher.onEnd = [this](const IncomingCall &call) { ended << call.caller; };
    }
    // Each call gets a new id and comes from Anna. The bundle is WhatsApp's unless a test passes
    // another application's.
    IncomingCall call(const QString &bundle = QStringLiteral("net.whatsapp.WhatsApp"))
    {
        return IncomingCall{QUuid::createUuid(), bundle, QStringLiteral("Anna"), QStringLiteral("Chiamata vocale"),
                            false, std::nullopt};
    }
    QPointF windowPosition()
    {
        const std::optional<AXValue> value = desk.tree.attribute(desk.tree.element("callWindow"), "AXPosition");
        // Gives (-1, -1) when the attribute is missing, and std::get expects the value to hold a
        // point.
        return value ? std::get<QPointF>(*value) : QPointF(-1, -1);
    }

    MessagingDesk desk;
    // Takes pointers to desk's members, so it is declared after desk and therefore initialised
    // after it.
    CallWatcher watcher{&desk.tree, &desk.workspace, &desk.clock};
    QStringList ended;
};

// With a null element, press returns false and sets a not-found status without adding a diary
// line. decline with no decline button set fails the same way.
TEST_F(CallWatcherTest, PressWithoutAButtonOnlySetsTheStatus)
{
    EXPECT_EQ(watcher.status, "spento");
    EXPECT_FALSE(watcher.press(AXElement(), "Rifiuta", "AXPress"));
    EXPECT_EQ(watcher.status, "Rifiuta: pulsante non trovato");
    EXPECT_TRUE(watcher.events.isEmpty()) << "no diary line";
    EXPECT_FALSE(watcher.decline());
}

// A successful press sets a "premuto" status. A failing one puts the tree's error code in both the
// status and the newest diary line. That line begins with a timestamp, so only its end is
// compared.
TEST_F(CallWatcherTest, PressResultsGoToStatusAndDiary)
{
    watcher.acceptButton = desk.tree.element("accept");
    watcher.declineButton = desk.tree.element("decline");
    EXPECT_TRUE(watcher.accept());
    EXPECT_EQ(watcher.status, "Accetta premuto");
    EXPECT_FALSE(watcher.decline());
    EXPECT_EQ(watcher.status, "Rifiuta: errore -25204");
    ASSERT_EQ(watcher.events.size(), 2);
    EXPECT_TRUE(watcher.events[1].endsWith(" Rifiuta: errore -25204")) << watcher.events[1].toStdString();
    EXPECT_EQ(desk.tree.presses(), (QStringList{"accept", "decline"}));
}

// The saved position of a moved window comes back only after a delay between 0.29 and 0.31 s on
// the desk's clock.
TEST_F(CallWatcherTest, AcceptingPutsAMovedWindowBackAfterAMoment)
{
    watcher.acceptButton = desk.tree.element("accept");
    watcher.callWindow = desk.tree.element("callWindow");
    watcher.hidden = CallWatcher::Moved{QPointF(120, 80)};
    watcher.accept();
    desk.clock.advance(0.29);
    EXPECT_EQ(windowPosition(), QPointF(5000, 5000));
    desk.clock.advance(0.02);
    EXPECT_EQ(windowPosition(), QPointF(120, 80));
}

// end writes AXMinimized once to restore the window. It then resets the per-call fields checked
// here, putting declineAction back to AXPress, reports listening and passes the caller to onEnd.
// stop with a call in progress ends it too, so onEnd fires a second time.
TEST_F(CallWatcherTest, EndingRestoresAMinimizedWindowAndClearsTheCall)
{
    watcher.current = call();
    watcher.callWindow = desk.tree.element("callWindow");
    watcher.hidden = CallWatcher::Minimized{};
    watcher.keepVisible = true;
    watcher.declineAction = "AXCancel";
    watcher.watching = true;
    watcher.end(*watcher.current);
    EXPECT_EQ(desk.tree.writes(), QStringList{"callWindow.AXMinimized"});
    EXPECT_EQ(desk.tree.attribute(desk.tree.element("callWindow"), "AXMinimized"), AXValue(0.0));
    EXPECT_TRUE(watcher.events.last().endsWith("finestra di WhatsApp rimessa a posto"));
    EXPECT_FALSE(watcher.current);
    EXPECT_FALSE(watcher.hidden);
    EXPECT_FALSE(watcher.keepVisible);
    EXPECT_EQ(watcher.declineAction, "AXPress");
    EXPECT_TRUE(watcher.callWindow.isNull());
    EXPECT_EQ(watcher.status, "in ascolto");
    EXPECT_EQ(ended, QStringList{"Anna"});

    watcher.current = call();
    watcher.stop();
    EXPECT_EQ(watcher.status, "spento");
    EXPECT_EQ(ended.size(), 2);
}

// Another application's call changes nothing. WhatsApp's own call puts a moved window back, sets
// keepVisible and activates WhatsApp.
TEST_F(CallWatcherTest, RaisingWhatsAppOnlyForItsOwnCalls)
{
    watcher.current = call(QStringLiteral("us.zoom.xos"));
    watcher.callWindow = desk.tree.element("callWindow");
    watcher.raiseWhatsApp();
    EXPECT_TRUE(desk.workspace.requests().isEmpty()) << "another application's call: nothing at all";
    EXPECT_TRUE(desk.tree.presses().isEmpty());

    watcher.current = call();
    watcher.hidden = CallWatcher::Moved{QPointF(10, 20)};
    watcher.raiseWhatsApp();
    EXPECT_EQ(windowPosition(), QPointF(10, 20));
    EXPECT_FALSE(watcher.hidden);
    EXPECT_TRUE(watcher.keepVisible);
    EXPECT_EQ(desk.workspace.requests(), QStringList{"activate 700"});

    // No call and no window: WhatsApp is only activated.
    CallWatcher plain(&desk.tree, &desk.workspace, &desk.clock);
    desk.workspace.clearRequests();
    plain.raiseWhatsApp();
    EXPECT_EQ(desk.workspace.requests(), QStringList{"activate 700"});
}

// After 26 lines only the newest 25 remain, so the first is dropped. Each line starts with the
// time of day to hundredths of a second, then a space.
TEST_F(CallWatcherTest, TheDiaryKeepsTheNewest25Lines)
{
    for (int i = 1; i <= 26; ++i)
        watcher.log(QStringLiteral("riga %1").arg(i));
    ASSERT_EQ(watcher.events.size(), 25);
    EXPECT_TRUE(watcher.events.first().endsWith(" riga 2"));
    EXPECT_TRUE(watcher.events.last().endsWith(" riga 26"));
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,2}:\d\d:\d\d\.\d\d riga 26$)").match(watcher.events.last()).hasMatch())
        << watcher.events.last().toStdString();
}

// The card is built with an empty fixture catalog and lookup installed as the shared instances,
// which are cleared before the checks. An unknown bundle keeps its identifier on the card but gets
// the generic app name and a green phone symbol.
TEST(CallCard, AnUninstalledApplicationIsAGreenPhone)
{
    FixtureAppCatalog catalog;
    AppCatalog::setShared(&catalog);
    AppLookup lookup(&catalog);
    AppLookup::setShared(&lookup);
    const IncomingCall call{QUuid::createUuid(), "org.example.Nowhere", "Anna", "Videochiamata", true, std::nullopt};
    const NotchNotification card = callCard(call);
    AppLookup::setShared(nullptr);
    AppCatalog::setShared(nullptr);
    EXPECT_EQ(card.appName, "Chiamata");
    EXPECT_EQ(card.title, "Anna");
    EXPECT_EQ(card.body, "Videochiamata");
    EXPECT_EQ(card.kind, NotchNotification::Kind::call);
    EXPECT_EQ(card.call, call);
    EXPECT_EQ(card.bundleIdentifier, "org.example.Nowhere");
    EXPECT_EQ(card.stackCount, 1);
    EXPECT_FALSE(card.reply);
    ASSERT_TRUE(card.icon.asSymbol());
    EXPECT_EQ(card.icon.asSymbol()->name, "phone.fill");
    EXPECT_EQ(card.icon.asSymbol()->tint, QColor::fromRgbF(0.2f, 0.78f, 0.35f));
}

} // namespace
