/*
 * Drives PageWebMessenger against real QtWebEngine pages served by MessengerFixtureServer, with
 * the session's scheduler on the virtual clock from VirtualTimeTest. Each test builds a session
 * with makeWhatsApp or makeTelegram and starts it. It then blocks in QTest::qWaitFor through
 * helpers (waitLoaded, poll, eval, send) that turn the session's callbacks into return values. The
 * fixture pages expose a fixture object whose calls (link, unlink, open, draft, sent, subtitle)
 * change what the page shows between polls. All tests share one page maker and one temporary data
 * folder.
 */
#include "MessengerFixtureServer.h"
#include "Messaging/PageWebMessenger.h"
#include "Messaging/WebEngine/WebEngineMessengerPage.h"
#include "Messaging/WebMessengerScripts.h"
#include "support/TestSupport.h"

#include <QJsonObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Chromium's sandbox refuses to run as root (CI).
const bool webMessengerTestEnvironment = [] {
    // This runs during static initialization, so the variable is already in the environment before
    // the first test makes a page.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// This is real time, not virtual time. It is the bound for every qWaitFor below, because loads and
// scripts run in the web engine, outside the test clock.
constexpr int pageWaitMs = 20000;

// One folder serves the whole run and every test, through the shared maker. QTemporaryDir removes
// it when it is destroyed at program exit.
QTemporaryDir &messengerFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// Gives 1, 2, 3… A default argument is evaluated at each call, so every makeWhatsApp call without
// an explicit ID gets a different case value in its home URL.
int nextCase()
{
    static int n = 0;
    return ++n;
}
} // namespace

class WebMessengerPageTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // This only silences the unused-variable warning. The environment was already set when the
        // namespace's statics were initialized.
        Q_UNUSED(webMessengerTestEnvironment);
        VirtualTimeTest::SetUp();
        // Stops the test before any page tries to load from a server that is not listening.
        ASSERT_TRUE(server.isListening());
        // Set on every SetUp, but it must come before the first maker exists, because the shared
        // maker below is built only once.
        WebEngineMessengerPageMaker::setFolder(messengerFolder().path());
        // One maker for the whole run: a service's profile lives until its data is forgotten.
        static WebEngineMessengerPageMaker *shared = new WebEngineMessengerPageMaker;
        maker = shared;
    }

    void TearDown() override
    {
        // The page's window goes later: let it go before the test ends, so that no page outlives
        // its profile when the program exits.
        QPointer<QQuickWindow> window = session && page() ? page()->window() : nullptr;
        // If no session or page was made, window is already null and the wait below ends at once.
        // Otherwise the QPointer turns null only when the window is actually destroyed.
        session.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, pageWaitMs));
        VirtualTimeTest::TearDown();
    }

    // A new call replaces any earlier session, which is why one test can make two. modules=1 asks
    // the fixture for the page variant that hasInternalAPI later reports as present.
    void makeWhatsApp(bool modules, int caseID = nextCase())
    {
        WebMessengerService service = WebMessengerService::whatsApp();
        service.home = server.url(QStringLiteral("/whatsapp/?case=%1%2").arg(caseID).arg(modules ? "&modules=1" : ""));
        session = std::make_unique<PageWebMessenger>(WebMessenger::Service::whatsApp, service, *maker, *defaults, *scheduler);
        defaults->set(service.enabledKey, true);
    }

    void makeTelegram()
    {
        WebMessengerService service = WebMessengerService::telegram();
        service.home = server.url(QStringLiteral("/k/"));
        session = std::make_unique<PageWebMessenger>(WebMessenger::Service::telegram, service, *maker, *defaults, *scheduler);
        defaults->set(service.enabledKey, true);
    }

    // The static_cast assumes every page from WebEngineMessengerPageMaker is a
    // WebEngineMessengerPage. This dereferences session, so call it only once a session exists.
    WebEngineMessengerPage *page() const { return static_cast<WebEngineMessengerPage *>(session->page()); }

    // Requiring a started load keeps the wait from ending before loading begins, when isLoading()
    // alone could already read false.
    bool waitLoaded()
    {
        return QTest::qWaitFor([&] { return page() && page()->loadsStarted() > 0 && !page()->isLoading(); }, pageWaitMs);
    }

    // Runs one poll by hand instead of waiting for the scheduler. It returns false only when the
    // completion callback does not come within pageWaitMs.
    bool poll()
    {
        bool done = false;
        session->pollOnce([&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, pageWaitMs);
    }

    // Runs `js` in the page (a function body); its JSON answer, or "error: …".
    QString eval(const QString &js)
    {
        // The answer arrives later from the engine, so it is captured into an optional that the
        // wait watches. WebMessengerScripts::call wraps `js` with no arguments.
        std::optional<MessengerPage::ScriptResult> result;
        session->page()->run(WebMessengerScripts::call(js, {}), [&](const MessengerPage::ScriptResult &r) { result = r; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, pageWaitMs))
            return QStringLiteral("error: no answer");
        // A failed script comes back with ok false. The prefix keeps it from ever equalling a JSON
        // answer a test expects, such as "true".
        return result->ok ? result->value : QStringLiteral("error: ") + result->value;
    }

    WebMessenger::Outcome send(const QString &text, const QString &name)
    {
        std::optional<WebMessenger::Outcome> outcome;
        // No reply target is given. A missing answer fails the test through EXPECT but still
        // returns failed("no answer"), so callers have a value to compare.
        session->send(text, name, std::nullopt, [&](const WebMessenger::Outcome &o) { outcome = o; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, pageWaitMs));
        return outcome.value_or(WebMessenger::Outcome::failed(QStringLiteral("no answer")));
    }

    void startReady()
    {
        session->start();
        ASSERT_TRUE(waitLoaded());
        // Only the WhatsApp fixture starts unlinked. The Telegram page reaches ready on its first
        // poll without a link step.
        if (session->definition().name == QLatin1String("WhatsApp"))
            ASSERT_EQ(eval(QStringLiteral("return fixture.link();")), QStringLiteral("true"));
        // A fatal ASSERT in a void helper returns only from the helper. The calling test keeps
        // running after such a failure.
        ASSERT_TRUE(poll());
        ASSERT_EQ(session->status(), WebMessenger::Status::ready);
    }

    // Declared first so it is destroyed last, after any session that still loads pages from it.
    MessengerFixtureServer server;
    WebEngineMessengerPageMaker *maker = nullptr;
    std::unique_ptr<PageWebMessenger> session;
};

// Walks the path off → loading → needsLink → ready and back to needsLink. onWaitingChange is
// static, so it is reset at the end to keep later tests from counting into this lambda.
TEST_F(WebMessengerPageTest, LinksThroughTheQrCodeAndIgnoresOneQrSightingWhileReady)
{
    makeWhatsApp(false);
    int waitingFlips = 0;
    PageWebMessenger::onWaitingChange = [&] { ++waitingFlips; };
    EXPECT_EQ(session->status(), WebMessenger::Status::off);
    session->start();
    EXPECT_EQ(session->status(), WebMessenger::Status::loading);
    ASSERT_TRUE(waitLoaded());

    ASSERT_TRUE(poll());
    EXPECT_EQ(session->status(), WebMessenger::Status::needsLink);
    EXPECT_FALSE(session->qrImage().isNull()) << "the canvas's picture becomes the QR image";
    EXPECT_EQ(session->qrImage().size(), QSize(160, 160));
    // Entering the wait for a link is one flip; linking below makes the second.
    EXPECT_EQ(waitingFlips, 1);

    ASSERT_EQ(eval(QStringLiteral("return fixture.link();")), QStringLiteral("true"));
    ASSERT_TRUE(poll());
    EXPECT_EQ(session->status(), WebMessenger::Status::ready);
    EXPECT_TRUE(session->qrImage().isNull());
    // Without modules=1 the fixture offers no internal API, so the session reports none.
    EXPECT_FALSE(session->hasInternalAPI());
    EXPECT_EQ(waitingFlips, 2);

    ASSERT_EQ(eval(QStringLiteral("return fixture.unlink();")), QStringLiteral("true"));
    ASSERT_TRUE(poll());
    EXPECT_EQ(session->status(), WebMessenger::Status::ready) << "one QR sighting on a linked page is ignored";
    ASSERT_TRUE(poll());
    EXPECT_EQ(session->status(), WebMessenger::Status::needsLink) << "the second one in a row counts";
    PageWebMessenger::onWaitingChange = nullptr;
}

// No poll is made by hand here. Each step advances the virtual clock by pollInterval and then
// waits in real time for the scheduled poll to change the status.
TEST_F(WebMessengerPageTest, PollsOnTheClockFasterUntilReady)
{
    makeWhatsApp(true);
    session->start();
    ASSERT_TRUE(waitLoaded());
    // The first poll ran at start, while the page was still loading: it changed nothing.
    EXPECT_EQ(session->status(), WebMessenger::Status::loading);
    scheduler->advance(PageWebMessenger::pollInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->status() == WebMessenger::Status::needsLink; }, pageWaitMs));
    ASSERT_EQ(eval(QStringLiteral("return fixture.link();")), QStringLiteral("true"));
    scheduler->advance(PageWebMessenger::pollInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->status() == WebMessenger::Status::ready; }, pageWaitMs));
    EXPECT_TRUE(session->hasInternalAPI());
    // The line joins the status, whether internal modules were found, and the last-send note,
    // which still reads as unused because nothing was sent.
    EXPECT_EQ(session->diagnosticsLine(), QStringLiteral("ready · moduli interni: sì · ultimo invio: mai usato"));
}

// send runs right after start, before the page has loaded. The refusal must not overwrite
// lastNote, which keeps its initial text.
TEST_F(WebMessengerPageTest, SendWhileLoadingFailsAndKeepsTheNote)
{
    makeWhatsApp(false);
    session->start();
    const WebMessenger::Outcome outcome = send(QStringLiteral("ciao"), QStringLiteral("Anna"));
    EXPECT_EQ(outcome, WebMessenger::Outcome::failed(QStringLiteral("WhatsApp Web non collegato")));
    EXPECT_EQ(session->lastNote(), QStringLiteral("mai usato"));
}

TEST_F(WebMessengerPageTest, UnloadablePageFailsAndReloadsTwentySecondsLater)
{
    // Takes a free port and closes it at once, so loading the home URL fails with nothing
    // listening there.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    WebMessengerService service = WebMessengerService::whatsApp();
    service.home = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    session = std::make_unique<PageWebMessenger>(WebMessenger::Service::whatsApp, service, *maker, *defaults, *scheduler);
    session->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->status() == WebMessenger::Status::failed; }, pageWaitMs));
    EXPECT_FALSE(session->failureText().isEmpty());
    const int loads = page()->loadsStarted();
    // Half a second short of retryDelay the status is still failed. The last half second starts
    // the reload, and the status turns loading within that advance call.
    scheduler->advance(PageWebMessenger::retryDelay - 0.5);
    EXPECT_EQ(session->status(), WebMessenger::Status::failed);
    scheduler->advance(0.5);
    EXPECT_EQ(session->status(), WebMessenger::Status::loading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->loadsStarted() > loads; }, pageWaitMs));
    // start on a session that is already loading must keep its page. The port is still closed, so
    // the reload fails again.
    session->start();
    EXPECT_EQ(session->page(), static_cast<MessengerPage *>(page())) << "a second start changes nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->status() == WebMessenger::Status::failed; }, pageWaitMs));
}

TEST_F(WebMessengerPageTest, SwitchingOffForgetsTheLink)
{
    const int caseID = nextCase();
    makeWhatsApp(false, caseID);
    startReady();
    // Here setEnabled() turns the service off. The link is forgotten together with the profile's
    // data, and the QR image is cleared.
    session->setEnabled();
    EXPECT_EQ(session->status(), WebMessenger::Status::off);
    EXPECT_FALSE(defaults->platformBool(QStringLiteral("whatsAppWebEnabled")));
    EXPECT_TRUE(session->qrImage().isNull());
    // Forgetting the data finishes asynchronously. Restarting before forgetsPending reaches zero
    // could load a page that still holds the old link.
    ASSERT_TRUE(QTest::qWaitFor([&] { return maker->forgetsPending() == 0; }, pageWaitMs));
    // Switching off cleared this key, so it is set back by name before the restart.
    defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
    session->start();
    ASSERT_TRUE(waitLoaded());
    ASSERT_TRUE(poll());
    EXPECT_EQ(session->status(), WebMessenger::Status::needsLink) << "the page's stored link went with its data";
}

// The fixture lists two chats titled Anna. Without modules the note records the ambiguity, the
// number of matches and the missing internal API, and the page's sent list stays empty.
TEST_F(WebMessengerPageTest, WhatsAppPagePhaseNeverGuessesBetweenTwoChatsOfOneName)
{
    makeWhatsApp(false);
    startReady();
    EXPECT_EQ(send(QStringLiteral("ciao"), QStringLiteral("Anna")),
              WebMessenger::Outcome::failed(QStringLiteral("chat-ambiguous")));
    EXPECT_EQ(session->lastNote(), QStringLiteral("chat-ambiguous · 2 · interno: api-missing"));
    EXPECT_EQ(eval(QStringLiteral("return fixture.sent().length;")), QStringLiteral("0"));
}

TEST_F(WebMessengerPageTest, WhatsAppLeavesADraftAlone)
{
    makeWhatsApp(false);
    startReady();
    // fixture.open and fixture.draft leave unsent text in Bruno's composer. eval returns JSON, so
    // the composer's text comes back quoted.
    eval(QStringLiteral("fixture.open('Bruno'); fixture.draft('bozza mia'); return 1;"));
    EXPECT_EQ(send(QStringLiteral("ciao"), QStringLiteral("Bruno")),
              WebMessenger::Outcome::failed(QStringLiteral("draft-present")));
    EXPECT_EQ(eval(QStringLiteral("return fixture.composer();")), QStringLiteral("\"bozza mia\""));
}

TEST_F(WebMessengerPageTest, WhatsAppSendsThroughThePageAndThroughItsModules)
{
    makeWhatsApp(false);
    startReady();
    // The user's text reaches the page only as data: quotes and a closing brace stay text.
    const QString text = QStringLiteral("ok \"}); alert(1); //");
    EXPECT_EQ(send(text, QStringLiteral("Bruno")), WebMessenger::Outcome::sent());
    EXPECT_EQ(session->lastNote(), QStringLiteral("sent · pulsante · interno: api-missing"));
    // The expected value is the JSON string form of the text, with its inner quote escaped.
    EXPECT_EQ(eval(QStringLiteral("return fixture.sent()[0].text;")),
              QStringLiteral("\"ok \\\"}); alert(1); //\""));

    // This second session, with modules, replaces the first. Its notes end in "interno" instead of
    // the button path.
    makeWhatsApp(true);
    startReady();
    EXPECT_EQ(send(QStringLiteral("ciao"), QStringLiteral("Anna")),
              WebMessenger::Outcome::failed(QStringLiteral("chat-ambiguous")));
    EXPECT_EQ(session->lastNote(), QStringLiteral("chat-ambiguous · interno"));
    EXPECT_EQ(send(QStringLiteral("a dopo"), QStringLiteral("Bruno")), WebMessenger::Outcome::sent());
    EXPECT_EQ(session->lastNote(), QStringLiteral("sent · interno"));
    // By number when no title matches.
    EXPECT_EQ(send(QStringLiteral("numero"), QStringLiteral("+39 333 666 7777")), WebMessenger::Outcome::sent());

    std::optional<WebMessenger::Outcome> reaction;
    // A reaction goes to Bruno's chat with no target message. The fixture records the emoji
    // exactly as given.
    session->react(QStringLiteral("\u2764\uFE0F"), QStringLiteral("Bruno"), std::nullopt,
                   [&](const WebMessenger::Outcome &o) { reaction = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reaction.has_value(); }, pageWaitMs));
    EXPECT_EQ(*reaction, WebMessenger::Outcome::sent());
    EXPECT_EQ(eval(QStringLiteral("return fixture.reactions()[0];")), QStringLiteral("\"\u2764\uFE0F\""));
}

TEST_F(WebMessengerPageTest, WhatsAppUnreadChatsBecomeChatKeys)
{
    // Both page variants must map the unread Bruno chat to the same key.
    for (const bool modules : {false, true}) {
        makeWhatsApp(modules);
        startReady();
        // The outer optional tells whether the callback came. The inner one is the answer, where
        // nullopt would mean the page gave no list.
        std::optional<std::optional<QSet<QString>>> unread;
        session->unreadChats([&](const std::optional<QSet<QString>> &keys) { unread = keys; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return unread.has_value(); }, pageWaitMs));
        ASSERT_TRUE(unread->has_value()) << "modules: " << modules;
        EXPECT_EQ(**unread, QSet<QString>{QStringLiteral("wt:whatsapp:bruno")}) << "modules: " << modules;
    }
}

TEST_F(WebMessengerPageTest, TelegramReportsOnlyNewMessagesAfterPriming)
{
    makeTelegram();
    startReady();
    // Asks once for a new message. The outer optional again only tells whether the callback came.
    auto incoming = [&] {
        std::optional<std::optional<QPair<QString, QString>>> answer;
        session->incoming([&](const std::optional<QPair<QString, QString>> &a) { answer = a; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, pageWaitMs));
        return answer.value_or(std::nullopt);
    };
    EXPECT_EQ(incoming(), std::nullopt) << "what the page showed when it became ready counts as seen";
    eval(QStringLiteral("fixture.subtitle('Anna', 'ci vediamo alle 8'); return 1;"));
    EXPECT_EQ(incoming(), (QPair<QString, QString>(QStringLiteral("Anna"), QStringLiteral("ci vediamo alle 8"))));
    EXPECT_EQ(incoming(), std::nullopt);

    EXPECT_EQ(send(QStringLiteral("arrivo"), QStringLiteral("Carla")), WebMessenger::Outcome::sent());
    EXPECT_EQ(session->lastNote(), QStringLiteral("sent · pulsante"));
    std::optional<WebMessenger::Outcome> reaction;
    session->react(QStringLiteral("👍"), QStringLiteral("Carla"), std::nullopt,
                   [&](const WebMessenger::Outcome &o) { reaction = o; });
    // There is no wait here: the refusal has to reach the callback before react() returns for this
    // check to pass.
    EXPECT_EQ(reaction, WebMessenger::Outcome::failed(QStringLiteral("reazioni non disponibili")));
}
