#include "AI/Usage/WebEngine/DeferredAIWebSession.h"
#include "Messaging/WebEngine/DeferredPageMaker.h"
#include "Messaging/PageWebMessenger.h"
#include "Messaging/WebMessenger.h"
#include "Messaging/WebMessengerService.h"
#include "Support/Defaults.h"
#include "Platform/WebEngineModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList &warnings()
{
    static QStringList lines;
    return lines;
}

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        warnings().append(message);
}

} // namespace

// Without a usable module the web sessions stay off, said once in the log, and nothing crashes.
TEST(WebEngineModule, AModuleThatDoesNotLoadLeavesTheSessionsOff)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notALibrary = folder.filePath(QStringLiteral("quillanthor-web.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a shared object\n");
    text.close();
    struct Row
    {
        const char *name;
        QString file;
        const char *said;
    };
    const Row rows[] = {
        {"no file", folder.filePath(QStringLiteral("missing.so")), "did not load"},
        {"not a library", notALibrary, "did not load"},
        {"another library", QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6"),
         "is not a web engine module"},
    };
    DeferredPageMaker::install();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    for (const Row &row : rows) {
        warnings().clear();
        WebEngineModule::setPath(row.file);
        EXPECT_EQ(WebEngineModule::entry(DeferredPageMaker::moduleMakerName), nullptr) << row.name;
        EXPECT_EQ(WebEngineModule::entry(DeferredPageMaker::moduleMakerName), nullptr) << row.name << ": tried once";
        EXPECT_FALSE(WebEngineModule::isLoaded()) << row.name;

        const std::unique_ptr<WebMessenger> whatsApp = WebMessenger::create(WebMessenger::Service::whatsApp);
        ASSERT_TRUE(whatsApp) << row.name;
        whatsApp->start();
        EXPECT_EQ(whatsApp->status(), WebMessenger::Status::off) << row.name;

        const QStringList said = warnings().filter(QStringLiteral("Web sessions unavailable"));
        ASSERT_EQ(said.size(), 1) << row.name << ": " << warnings().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said.first().contains(QLatin1String(row.said))) << row.name << ": " << said.first().toStdString();
    }
    qInstallMessageHandler(previous);
    WebMessenger::setMaker(nullptr);
}

// A usage monitor asks its web session whether it is signed in as soon as it exists: the engine
// starts for that only when a site was signed in to before (its data kept); the sign-in window
// always starts it. Here the module does not load, so the session answers as the unavailable one.
TEST(WebEngineModule, AUsageSessionStartsTheEngineOnlyWhenThereIsSomethingToAsk)
{
    QStandardPaths::setTestModeEnabled(true);
    const QString webData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Row
    {
        const char *name;
        bool keptData;
        bool loadsToAnswer;
    };
    const Row rows[] = {
        {"never signed in", false, false},
        {"a site's data kept", true, true},
    };
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    for (const Row &row : rows) {
        QDir(webData).removeRecursively();
        if (row.keptData)
            ASSERT_TRUE(QDir().mkpath(webData + QStringLiteral("/site")));
        warnings().clear();
        WebEngineModule::setPath(folder.filePath(QStringLiteral("missing.so")));
        const std::unique_ptr<AIWebSession> session = DeferredAIWebSession::make(AITool::claude);
        ASSERT_TRUE(session) << row.name;

        std::optional<bool> loggedIn;
        session->isLoggedIn([&](bool answer) { loggedIn = answer; });
        EXPECT_FALSE(loggedIn.has_value()) << row.name << ": answered later, never inside the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return loggedIn.has_value(); }, 5000)) << row.name;
        EXPECT_FALSE(*loggedIn) << row.name;
        EXPECT_EQ(warnings().filter(QStringLiteral("Web sessions unavailable")).size(), row.loadsToAnswer ? 1 : 0)
            << row.name << ": " << warnings().join(QLatin1Char('\n')).toStdString();

        session->showLogin();
        EXPECT_EQ(warnings().filter(QStringLiteral("Web sessions unavailable")).size(), 1) << row.name;
        std::optional<AIWebSession::TextResult> text;
        session->pageText(QUrl(QStringLiteral("https://example.org/")), [&](const AIWebSession::TextResult &result) {
            text = result;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return text.has_value(); }, 5000)) << row.name;
        EXPECT_TRUE(std::holds_alternative<AIUsageFailure>(*text)) << row.name;
    }
    qInstallMessageHandler(previous);
    QDir(webData).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
}

// Switching a session off forgets its website data; before the engine is in the process no profile
// holds the folder, so it goes at once and the engine is not brought in to empty it.
TEST(WebEngineModule, SwitchingASessionOffBeforeTheEngineStartsForgetsItsDataWithoutIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString data = folder.filePath(QStringLiteral("web-messenger"));
    MessengerPageMaker::setDataFolder(data);
    const WebMessengerService &whatsApp = WebMessengerService::whatsApp();
    const WebMessengerService &telegram = WebMessengerService::telegram();
    for (const WebMessengerService *service : {&whatsApp, &telegram}) {
        ASSERT_TRUE(QDir().mkpath(data + QLatin1Char('/') + service->dataKeyword + QStringLiteral("/Local Storage")));
        QFile cookies(data + QLatin1Char('/') + service->dataKeyword + QStringLiteral("/Cookies"));
        ASSERT_TRUE(cookies.open(QIODevice::WriteOnly));
    }
    // A module that would say so in the log if anything tried to load it.
    const QString notALibrary = folder.filePath(QStringLiteral("quillanthor-web.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a shared object\n");
    text.close();
    WebEngineModule::setPath(notALibrary);

    Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
    defaults.set(whatsApp.enabledKey, true);
    DeferredPageMaker pages;
    PageWebMessenger session(WebMessenger::Service::whatsApp, whatsApp, pages, defaults);
    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    session.setEnabled();
    qInstallMessageHandler(previous);

    EXPECT_FALSE(defaults.platformBool(whatsApp.enabledKey));
    EXPECT_EQ(session.status(), WebMessenger::Status::off);
    EXPECT_FALSE(QFileInfo::exists(data + QLatin1Char('/') + whatsApp.dataKeyword));
    EXPECT_TRUE(QFileInfo::exists(data + QLatin1Char('/') + telegram.dataKeyword + QStringLiteral("/Cookies")))
        << "the other service's data stays";
    EXPECT_TRUE(warnings().filter(QStringLiteral("Web sessions unavailable")).isEmpty())
        << warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(WebEngineModule::isLoaded());
    MessengerPageMaker::setDataFolder({});
}

// The OpenGL context Chromium's pages share is made as the module is first asked for, not with the
// application: until then no window's drawing waits for it. Where the platform has no OpenGL, none
// is handed on and the log says so.
TEST(WebEngineModule, TheContextItsPagesShareIsMadeWhenTheModuleIsFirstAskedFor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WebEngineModule::setPath(folder.filePath(QStringLiteral("missing.so")));
    if (WebEngineModule::isLoaded() || QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        GTEST_SKIP() << "the module was asked for earlier in this process";
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);

    warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    EXPECT_EQ(WebEngineModule::entry(DeferredPageMaker::moduleMakerName), nullptr);
    qInstallMessageHandler(previous);

    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    if (QOpenGLContext *shared = QOpenGLContext::globalShareContext())
        EXPECT_TRUE(shared->isValid());
    else
        EXPECT_EQ(warnings().filter(QStringLiteral("no OpenGL context for the web engine")).size(), 1)
            << warnings().join(QLatin1Char('\n')).toStdString();
}
