/*
 * Drives the real Qt WebEngine session against FixtureSite to check sign-in detection, page loads
 * and their time-outs, script runs, and what signing out removes. WebSessionTest gives each case a
 * new session on the fixture site, using a profile folder shared across the whole run. It signs
 * out first, so no case inherits another case's sign-in. The sign-in watch and load time-outs run
 * on the virtual scheduler: tests advance it explicitly, then let the real event loop run with
 * qWait or qWaitFor so the engine's answers can arrive. The WebSessionRules tests call static
 * helpers only, with no browser.
 */
#include "AI/Usage/WebEngine/AILoginWindow.h"
#include "AI/Usage/WebEngine/SiteWebProfiles.h"
#include "AI/Usage/WebEngine/WebEngineAIWebSession.h"
#include "FixtureSite.h"
#include "support/TestSupport.h"

#include <QQuickWindow>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Chromium's sandbox refuses to run as root (CI); the profile lives in a folder of the test run.
const bool webTestEnvironment = [] {
    // Runs during static initialization, before any test creates a session; SetUp mentions
    // webTestEnvironment only to mark it as used.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// A real-time limit for anything the browser does, since virtual time does not speed up the
// engine.
constexpr int webWaitMs = 20000;

QTemporaryDir &profileDir()
{
    // A single folder for the whole test run, created on first use and removed at program exit.
    static QTemporaryDir dir;
    return dir;
}

int mode(const QString &path)
{
    struct stat status = {};
    // Returns the permission bits (for example 0700), or -1 when stat fails, such as for a missing
    // path.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// What the site stored while signed in: its cookie, local storage, IndexedDB and a cached answer.
const QList<QByteArray> siteMarkers{"sk-fixture", "quill-local-value", "quill-idb-name", "quill-idb-value",
                                    "quill-cached-body"};

// The files below `folder` whose bytes hold one of `markers`, as UTF-8 or as UTF-16.
QStringList filesHolding(const QString &folder, const QList<QByteArray> &markers)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray &marker : markers) {
            const QString text = QString::fromLatin1(marker);
            // Builds the marker's UTF-16 bytes in the machine's byte order, because stored data
            // may hold strings as UTF-16; on a little-endian machine "ab" becomes a, 0, b, 0.
            const QByteArray wide(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            // A file is listed once for each marker it holds, as "path: marker".
            if (bytes.contains(marker) || bytes.contains(wide))
                found << file.fileName() + QStringLiteral(": ") + text;
        }
    }
    return found;
}

// Made by the sessions themselves, below the test run's folder.
QString webFolder()
{
    return profileDir().filePath(QStringLiteral("share/web"));
}

AIWebSessionSite fixtureSite(const FixtureSite &server, const QString &host = QStringLiteral("127.0.0.1"))
{
    // Starts from AIWebSessionSite::claude() and replaces only the domain and the two URLs; every
    // other field keeps that site's value.
    AIWebSessionSite site = AIWebSessionSite::claude();
    site.domain = host;
    site.loginURL = server.url(QStringLiteral("/login"), host);
    site.homeURL = server.url(QStringLiteral("/"), host);
    return site;
}

struct Outcome
{
    // Set to true when the callback runs; result is meaningful only after that.
    bool settled = false;
    AIWebSession::TextResult result;
};
} // namespace

class WebSessionTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        Q_UNUSED(webTestEnvironment);
        VirtualTimeTest::SetUp();
        ASSERT_TRUE(server.isListening());
        // Set before the session is built, so the session's data goes below the test run's folder.
        WebEngineAIWebSession::setProfileFolder(webFolder());
        session = std::make_unique<WebEngineAIWebSession>(fixtureSite(server), *scheduler);
        // Counts login callbacks, so tests can check that a sign-in is reported exactly once.
        session->onLogin = [this] { ++logins; };
        // Each case starts signed out of the shared profile.
        bool out = false;
        // signOut answers asynchronously, so SetUp waits for it in real time.
        session->signOut([&] { out = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return out; }, webWaitMs));
    }

    void TearDown() override
    {
        // The session goes first because it was built on the scheduler that
        // VirtualTimeTest::TearDown removes.
        session.reset();
        VirtualTimeTest::TearDown();
    }

    Outcome *pageText(const QString &path)
    {
        // Allocated on the heap and owned by outcomes, so the pointer the callback captures stays
        // valid for the rest of the test, even if it settles late.
        auto *outcome = new Outcome;
        outcomes.emplace_back(outcome);
        session->pageText(server.url(path), [outcome](const AIWebSession::TextResult &r) {
            outcome->settled = true;
            outcome->result = r;
        });
        return outcome;
    }

    bool waitForCookie()
    {
        return QTest::qWaitFor(
            [&] {
                bool seen = false, answered = false;
                // Each poll asks the session again and waits up to one second for that answer; the
                // outer wait repeats until a sign-in is seen or webWaitMs runs out.
                session->isLoggedIn([&](bool in) { seen = in, answered = true; });
                QTest::qWaitFor([&] { return answered; }, 1000);
                return seen;
            },
            webWaitMs);
    }

    // Opens `path` in the sign-in view and waits until the page it ends on has loaded.
    void navigateLogin(const QString &path, const QString &endsOn = QString())
    {
        QObject *view = session->loginView();
        ASSERT_TRUE(view);
        // Taking the count first means the wait below needs a new request to path, not an earlier
        // visit.
        const int before = server.count(path.toUtf8());
        view->setProperty("url", server.url(path));
        const QString last = endsOn.isEmpty() ? path : endsOn;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Done only when the server has seen the request, the view has ended on the
                // expected path after any redirects, and loading has stopped.
                return server.count(path.toUtf8()) > before && view->property("url").toUrl().path() == last
                    && !view->property("loading").toBool();
            },
            webWaitMs));
    }

    // What a script run in the site's page answered ("failed: …" when it did not).
    std::string scriptResult(const QString &script)
    {
        Outcome outcome;
        session->runScript(script, [&](const AIWebSession::TextResult &r) { outcome = {true, r}; });
        if (!QTest::qWaitFor([&] { return outcome.settled; }, webWaitMs))
            return "failed: no answer";
        if (const QString *text = std::get_if<QString>(&outcome.result))
            return text->toStdString();
        // Any result that is not a string is taken as a failure, and its text follows "failed: ".
        return "failed: " + std::get<AIUsageFailure>(outcome.result).text().toStdString();
    }

    // One tick of the sign-in watch, and the event loop's turn that answers it.
    void tick()
    {
        // Advancing by one interval fires exactly one check; the short real wait lets the engine
        // answer it.
        scheduler->advance(WebEngineAIWebSession::watchInterval);
        QTest::qWait(50);
    }

    FixtureSite server;
    std::unique_ptr<WebEngineAIWebSession> session;
    std::vector<std::unique_ptr<Outcome>> outcomes;
    int logins = 0;
};

TEST_F(WebSessionTest, SignInOnAnOrdinaryPageClosesTheWindowThatTick)
{
    // The second call reuses the open window instead of making another.
    session->showLogin();
    session->showLogin();
    EXPECT_EQ(session->loginWindowsMade(), 1);
    ASSERT_TRUE(session->loginWindow());
    EXPECT_EQ(session->loginWindow()->title(), QStringLiteral("Accedi a Claude · Quillanthor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/login") >= 1; }, webWaitMs));

    navigateLogin(QStringLiteral("/signin"), QStringLiteral("/")); // sets the cookie, then the home page
    ASSERT_TRUE(waitForCookie());
    // With the cookie set on an ordinary page, the first tick reports the login and closes the
    // window; the second tick must not report it again.
    tick();
    EXPECT_FALSE(session->loginWindow());
    EXPECT_EQ(logins, 1);
    // False because the cookie, not the probe, proved the sign-in.
    EXPECT_FALSE(session->probedLogin());
    tick();
    EXPECT_EQ(logins, 1);
}

TEST_F(WebSessionTest, CookieOnASignInPageClosesAtTheThirdTick)
{
    session->showLogin();
    navigateLogin(QStringLiteral("/login/code"));
    ASSERT_TRUE(waitForCookie());
    // On a sign-in page a cookie is not accepted at once: the window stays open after two ticks
    // and closes at the third.
    tick();
    tick();
    EXPECT_TRUE(session->loginWindow());
    EXPECT_EQ(logins, 0);
    tick();
    EXPECT_FALSE(session->loginWindow());
    EXPECT_EQ(logins, 1);
}

TEST_F(WebSessionTest, ProbeVouchesForASignInWithoutACookie)
{
    // The home page sets no cookie, so the sign-in can be found only through the probe answering
    // 200.
    server.probeAnswers = true;
    session->showLogin();
    navigateLogin(QStringLiteral("/"));
    tick();
    // The probe makes a real request, so the login is awaited in real time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins == 1; }, webWaitMs));
    EXPECT_TRUE(session->probedLogin());
    session->forgetProbedLogin();
    EXPECT_FALSE(session->probedLogin());
}

TEST_F(WebSessionTest, UserClosingTheWindowCallsNoLogin)
{
    session->showLogin();
    ASSERT_TRUE(session->loginWindow());
    // A window closed by the user reports no login, and the next showLogin builds a new window, so
    // the count of windows made reaches 2.
    session->loginWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->loginWindow(); }, webWaitMs));
    tick();
    EXPECT_EQ(logins, 0);
    session->showLogin();
    EXPECT_EQ(session->loginWindowsMade(), 2);
}

TEST_F(WebSessionTest, PageThatNeverLoadsIsBlockedAfterTwentySeconds)
{
    Outcome *outcome = pageText(QStringLiteral("/never"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/never") >= 1; }, webWaitMs));
    // Half a second short of loadTimeout nothing has settled; the last half second brings the
    // blocked failure, which shows the time-out runs on virtual time.
    scheduler->advance(WebEngineAIWebSession::loadTimeout - 0.5);
    QTest::qWait(50);
    EXPECT_FALSE(outcome->settled);
    scheduler->advance(0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->settled; }, webWaitMs));
    const auto *failure = std::get_if<AIUsageFailure>(&outcome->result);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->is(AIUsageError::Kind::blocked));

    // The stopped navigation settles nothing later: the next load reads its own page.
    Outcome *next = pageText(QStringLiteral("/json"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->settled; }, webWaitMs));
    ASSERT_TRUE(std::holds_alternative<QString>(next->result));
    // The /json page wraps its JSON in HTML after two newlines, so the page text begins with a
    // brace only once trimmed.
    EXPECT_TRUE(std::get<QString>(next->result).trimmed().startsWith(QLatin1Char('{')));
}

TEST_F(WebSessionTest, NewerLoadCancelsTheOlderOneAndIsSettledByItsOwnPage)
{
    Outcome *first = pageText(QStringLiteral("/never"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/never") >= 1; }, webWaitMs));
    // Starting a second load while /never is pending ends the first load with a failure.
    Outcome *second = pageText(QStringLiteral("/json"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->settled && second->settled; }, webWaitMs));
    EXPECT_TRUE(std::holds_alternative<AIUsageFailure>(first->result));
    ASSERT_TRUE(std::holds_alternative<QString>(second->result));
    EXPECT_TRUE(std::get<QString>(second->result).contains(QStringLiteral("five_hour")));
    // The first load's time-out no longer applies.
    scheduler->advance(WebEngineAIWebSession::loadTimeout);
    QTest::qWait(50);
    EXPECT_TRUE(std::holds_alternative<QString>(second->result));
}

TEST_F(WebSessionTest, RunScriptAwaitsTheSettledValue)
{
    Outcome outcome;
    // The script body contains await and a return, and its awaited value is what comes back.
    // Running it first loads the site's home page, which is why / is requested exactly once.
    session->runScript(QStringLiteral("await new Promise(r => setTimeout(r, 30)); return 'at ' + location.pathname;"),
                       [&](const AIWebSession::TextResult &r) { outcome = {true, r}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.settled; }, webWaitMs));
    ASSERT_TRUE(std::holds_alternative<QString>(outcome.result));
    EXPECT_EQ(std::get<QString>(outcome.result), QStringLiteral("at /"));
    EXPECT_EQ(server.count("/"), 1);

    struct Row
    {
        const char *name;
        QString script;
        std::optional<QString> text; // none: a failure
    };
    // A non-string return value comes back as an empty string, not as a failure; a thrown error
    // becomes a failure whose transport text holds the error's message.
    const QList<Row> rows = {
        {"already on the site: no second load", QStringLiteral("return document.title;"), QStringLiteral("fixture")},
        {"not a string", QStringLiteral("return 42;"), QString()},
        {"thrown", QStringLiteral("throw new Error('nope');"), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Outcome o;
        session->runScript(row.script, [&](const AIWebSession::TextResult &r) { o = {true, r}; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return o.settled; }, webWaitMs));
        if (row.text) {
            ASSERT_TRUE(std::holds_alternative<QString>(o.result));
            EXPECT_EQ(std::get<QString>(o.result), *row.text);
        } else {
            ASSERT_TRUE(std::holds_alternative<AIUsageFailure>(o.result));
            EXPECT_TRUE(std::get<AIUsageFailure>(o.result).transportText.contains(QStringLiteral("nope")));
        }
    }
    // None of the later scripts loaded the home page again.
    EXPECT_EQ(server.count("/"), 1);
}

TEST_F(WebSessionTest, SignOutKeepsOtherHostsCookies)
{
    // A second session on the same server under the host name localhost, so its cookie belongs to
    // a different host.
    WebEngineAIWebSession other(fixtureSite(server, QStringLiteral("localhost")), *scheduler);
    Outcome a = {}, b = {};
    other.pageText(server.url(QStringLiteral("/set-other"), QStringLiteral("localhost")),
                   [&](const AIWebSession::TextResult &r) { a = {true, r}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.settled; }, webWaitMs));
    session->pageText(server.url(QStringLiteral("/login/code")), [&](const AIWebSession::TextResult &r) { b = {true, r}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.settled; }, webWaitMs));
    ASSERT_TRUE(waitForCookie());

    bool out = false;
    session->signOut([&] { out = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return out; }, webWaitMs));
    bool answered = false, in = true;
    session->isLoggedIn([&](bool loggedIn) { in = loggedIn, answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, webWaitMs));
    EXPECT_FALSE(in);
    QList<QNetworkCookie> kept;
    answered = false;
    // Only the other host's cookie is left after the sign-out.
    other.siteCookies([&](const QList<QNetworkCookie> &cookies) { kept = cookies, answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, webWaitMs));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().name(), "other");
}

// Used to go wrong: signing out deleted the site's cookies only; its local storage, IndexedDB and
// cache stayed in the web data folder.
TEST_F(WebSessionTest, SignOutLeavesNoDataOfTheSite)
{
    Outcome signedIn;
    session->pageText(server.url(QStringLiteral("/login/code")), [&](const AIWebSession::TextResult &r) { signedIn = {true, r}; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return signedIn.settled; }, webWaitMs));
    ASSERT_TRUE(waitForCookie());
    // Stores site data of every kind that signing out must clear: a local storage item, an
    // IndexedDB record, and an answer that may be cached, fetched twice.
    const QString store = QStringLiteral(
        "localStorage.setItem('kept', 'quill-local-value');"
        "await new Promise((resolve, reject) => {"
        "  const open = indexedDB.open('quill-idb-name', 1);"
        "  open.onupgradeneeded = () => open.result.createObjectStore('s');"
        "  open.onerror = () => reject(open.error);"
        "  open.onsuccess = () => {"
        "    const tx = open.result.transaction('s', 'readwrite');"
        "    tx.objectStore('s').put('quill-idb-value', 'k');"
        "    tx.oncomplete = () => { open.result.close(); resolve(); };"
        "  };"
        "});"
        "await fetch('/cached'); await fetch('/cached');"
        "return 'stored';");
    ASSERT_EQ(scriptResult(store), "stored");
    ASSERT_EQ(server.count("/cached"), 1) << "the second fetch came from the cache";
    const QString siteFolder = SiteWebProfiles::siteFolder(session->site().domain);
    ASSERT_TRUE(QFileInfo(siteFolder).isDir());
    EXPECT_EQ(mode(siteFolder), 0700) << "sign-ins are the user's alone";
    EXPECT_EQ(mode(webFolder()), 0700);
    // This shows the marker search can find the site's data on disk, so the empty result after
    // signing out has meaning.
    ASSERT_FALSE(filesHolding(siteFolder, {"quill-idb-value"}).isEmpty()) << "the site's data is on disk";

    // A sign-in window open on the site's profile goes with it.
    session->showLogin();
    // The window must exist here so the test can check that signing out closes it.
    ASSERT_TRUE(session->loginWindow());

    bool out = false;
    session->signOut([&] { out = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return out; }, webWaitMs));
    EXPECT_FALSE(session->loginWindow());
    EXPECT_EQ(logins, 0);
    // The engine may write its own bookkeeping there while it lets go of the profile (its
    // preferences, an empty cache index): nothing of the site.
    EXPECT_EQ(filesHolding(siteFolder, siteMarkers).join(u'\n').toStdString(), "");
    bool answered = false, in = true;
    session->isLoggedIn([&](bool loggedIn) { in = loggedIn, answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, webWaitMs));
    EXPECT_FALSE(in);

    // After signing out, these reads must find nothing, and fetching /cached again must reach the
    // server.
    const QString read = QStringLiteral(
        "const names = (await indexedDB.databases()).map(d => d.name).join(',');"
        "await fetch('/cached');"
        "return (localStorage.getItem('kept') || '') + '|' + names + '|' + document.cookie;");
    EXPECT_EQ(scriptResult(read), "||") << "no local storage, IndexedDB or cookie";
    EXPECT_EQ(server.count("/cached"), 2) << "the cache went too";
}

TEST(WebSessionRules, SiteHostsMatchExactlyOrAfterADot)
{
    const QString domain = QStringLiteral("claude.ai");
    EXPECT_TRUE(WebEngineAIWebSession::isSiteHost(QStringLiteral("claude.ai"), domain));
    // Matching ignores case, and subdomains count as the site.
    EXPECT_TRUE(WebEngineAIWebSession::isSiteHost(QStringLiteral("www.Claude.ai"), domain));
    // Used to count as the site, since its name ends with the domain.
    EXPECT_FALSE(WebEngineAIWebSession::isSiteHost(QStringLiteral("xclaude.ai"), domain));
    EXPECT_FALSE(WebEngineAIWebSession::isSiteHost(QStringLiteral("claude.ai.example"), domain));
    // An empty host never matches.
    EXPECT_FALSE(WebEngineAIWebSession::isSiteHost(QString(), domain));
}

TEST(WebSessionRules, LoginWindowEditKeys)
{
    using Action = AILoginWindow::EditAction;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Row
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int key;
        std::optional<Action> action;
    };
    // Only exact Ctrl or Ctrl-Shift combinations map to an action. An extra Alt, no modifier, or
    // an unknown key gives no action, and Ctrl-Shift-V is not paste.
    const QList<Row> rows = {
        {"Ctrl-V", ctrl, Qt::Key_V, Action::paste},
        {"Ctrl-C", ctrl, Qt::Key_C, Action::copy},
        {"Ctrl-X", ctrl, Qt::Key_X, Action::cut},
        {"Ctrl-A", ctrl, Qt::Key_A, Action::selectAll},
        {"Ctrl-Z", ctrl, Qt::Key_Z, Action::undo},
        {"Ctrl-Shift-Z", ctrlShift, Qt::Key_Z, Action::redo},
        {"Ctrl-Shift-V", ctrlShift, Qt::Key_V, std::nullopt},
        {"Ctrl-Alt-V", ctrl | Qt::AltModifier, Qt::Key_V, std::nullopt},
        {"V alone", Qt::NoModifier, Qt::Key_V, std::nullopt},
        {"Ctrl-Q", ctrl, Qt::Key_Q, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AILoginWindow::editAction(row.modifiers, row.key), row.action);
    }
}
