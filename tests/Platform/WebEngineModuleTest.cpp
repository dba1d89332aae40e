#include "AI/Usage/AIUsageMonitor.h"
#include "Messaging/WebMessenger.h"
#include "Platform/WebEngineModule.h"

#include <QFile>
#include <QLibraryInfo>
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
        {"a library without the entry point",
         QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6"), "has no entry point"},
    };
    WebEngineModule::installMakers();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    for (const Row &row : rows) {
        warnings().clear();
        WebEngineModule::setPath(row.file);
        EXPECT_EQ(WebEngineModule::load(), nullptr) << row.name;
        EXPECT_EQ(WebEngineModule::load(), nullptr) << row.name << ": tried once";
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
    AIUsageMonitor::setWebSessionMaker(nullptr);
}
