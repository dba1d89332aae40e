#include "support/RunningApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

// A figure of /proc/<pid>/status ("VmHWM": the most memory the process has held), in MB; -1 when
// it cannot be read.
double statusMegabytes(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf(field + ':');
    if (at < 0)
        return -1;
    const QByteArray line = text.mid(at + field.size() + 1, text.indexOf('\n', at) - at - field.size() - 1);
    return line.simplified().split(' ').value(0).toDouble() / 1024;
}

// Pixels drawn in the top middle of the screen, where the application's first window comes (the
// onboarding of a first start, or the notch); the bare root is black.
int drawnAtTheTop()
{
    const QImage screen = RunningApplication::grabScreen();
    const int middle = QGuiApplication::primaryScreen()->geometry().center().x();
    int drawn = 0;
    for (int y = 0; y < 240; y += 4) {
        for (int x = middle - 200; x <= middle + 200; x += 4)
            drawn += qGray(screen.pixel(x, y)) > 20;
    }
    return drawn;
}

} // namespace

// Used to go wrong: a defaults file that was a FIFO hung the start for ever, and one that was a
// link to /dev/zero was read until it reached 2.2 GB, with no window. The real application, with
// each in its home: the hostile file is set aside, the application starts as a first start does
// (nothing of the file is taken) and draws its first window, and its memory stays that of an
// ordinary start: the bound, 1 GB, guards the endless read, not the application's size.
TEST(HostileDefaultsLaunch, AFifoOrALinkToAnEndlessDeviceAsTheDefaultsFileNeitherHangsNorFillsMemory)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    struct Case
    {
        const char *name;
        const char *shot;
        std::function<bool(const QString &path)> make;
    };
    const QList<Case> cases{
        {"a FIFO nobody writes to", "fifo",
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to /dev/zero", "zero", [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral(".config/Quillanthor"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/defaults.json");
        ASSERT_TRUE(c.make(path));
        ASSERT_EQ(drawnAtTheTop(), 0) << "the screen is bare before the start";

        RunningApplication::Options options;
        options.defaults = {}; // the hostile file stays as it is
        options.home = home.path();
        RunningApplication app(options);
        ASSERT_TRUE(app.start()) << app.error().toStdString();
        ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("defaults file unreadable")), 60000))
            << app.log().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return drawnAtTheTop() > 200; }, 60000))
            << "no window drawn\n" << app.log().toStdString();
        RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("hostile-defaults-") + c.shot);
        EXPECT_TRUE(app.isRunning());
        const QFileInfo setAside(path + QStringLiteral(".corrupt"));
        EXPECT_TRUE(setAside.exists() || setAside.isSymLink()) << "set aside";
        const QFileInfo inPlace(path);
        EXPECT_TRUE(!inPlace.isSymLink() && (!inPlace.exists() || inPlace.isFile())) << "no hostile file in its place";
        const double peak = statusMegabytes(app.pid(), "VmHWM");
        std::printf("[ figure ] defaults file as %s: window drawn, peak RSS %.0f MB, RSS %.0f MB\n", c.name, peak,
                    statusMegabytes(app.pid(), "VmRSS"));
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, 1024) << "the endless device is not read";
        app.terminate();
        ASSERT_TRUE(QTest::qWaitFor([] { return drawnAtTheTop() == 0; }, 20000)) << "the window went with it";
    }
}
