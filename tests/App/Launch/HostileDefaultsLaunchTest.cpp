#include "support/RunningApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

// Used to go wrong: a defaults file that was a FIFO hung the start for ever, and one that was a
// link to /dev/zero was read until it reached 2.2 GB, with no window. The real application, with
// each in its home: the notch comes, and the hostile file is set aside.
TEST(HostileDefaultsLaunch, AFifoOrALinkToAnEndlessDeviceAsTheDefaultsFileNeitherHangsNorFillsMemory)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    struct Case
    {
        const char *name;
        std::function<bool(const QString &path)> make;
    };
    const QList<Case> cases{
        {"a FIFO nobody writes to",
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral(".config/Quillanthor"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/defaults.json");
        ASSERT_TRUE(c.make(path));

        RunningApplication::Options options;
        options.defaults = {}; // the hostile file stays as it is
        options.home = home.path();
        options.logRules = {QStringLiteral("quillanthor.controller.panels.debug=true")};
        RunningApplication app(options);
        ASSERT_TRUE(app.start()) << app.error().toStdString();
        ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("panel on screen at")), 60000))
            << app.log().toStdString();
        EXPECT_TRUE(app.log().contains(QStringLiteral("defaults file unreadable"))) << app.log().toStdString();
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".corrupt")) || QFileInfo(path + ".corrupt").isSymLink())
            << "set aside";
        QFile status(QStringLiteral("/proc/%1/status").arg(app.pid()));
        if (status.open(QIODevice::ReadOnly)) {
            const QByteArray text = status.readAll();
            const qsizetype at = text.indexOf("VmRSS:");
            std::printf("[ figure ] %s: %s\n", c.name, text.mid(at, text.indexOf('\n', at) - at).simplified().constData());
        }
        app.terminate();
    }
}
