#include "Tray/DropLaunch/DropLaunchHelpers.h"
#include "support/MainLoopProbe.h"
#include "support/RunningApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using namespace DropLaunch;

// The real application with its hook server on: the probe times the main loop through it.
class HostileDropLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        ASSERT_TRUE(files.isValid());
        RunningApplication::Options options;
        options.defaults.insert(QStringLiteral("aiAskEnabled"), true);
        options.logRules = {
            QStringLiteral("quillanthor.tray.drop.debug=true"), QStringLiteral("quillanthor.notch.phase.debug=true"),
            QStringLiteral("quillanthor.controller.panels.debug=true"), QStringLiteral("qt.qpa.xdnd.debug=true")};
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("panel on screen at"))))
            << app->log().toStdString();
        // The launch greeting comes and goes first: a drag while it shows meets its card, not the tray.
        ASSERT_TRUE(
            app->waitForLog(QRegularExpression(QStringLiteral("phase shown Quillanthor[\\s\\S]*phase idle")), 30000))
            << app->log().toStdString();
    }

    // A list of `count` real files, one URI a line, for the drag source.
    QString uriList(int count)
    {
        const QString folder = files.filePath(QStringLiteral("drop%1").arg(count));
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile list(files.filePath(QStringLiteral("uris-%1.txt").arg(count)));
        EXPECT_TRUE(list.open(QIODevice::WriteOnly));
        for (int i = 0; i < count; ++i) {
            const QString path = folder + QStringLiteral("/file %1.txt").arg(i);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
            list.write(QUrl::fromLocalFile(path).toEncoded() + '\n');
        }
        return list.fileName();
    }

    // Presses on the source and carries the drag over the drop zone, holding it there until the
    // notch takes a copy; false when the notch does not come to rest first or never takes it.
    bool carryToTheNotch(DragSource &source)
    {
        // A drag that begins while the last drop's card (the refusal's note) is still shown
        // loses its drop target when the card leaves: each drag here starts with the notch at rest.
        if (!QTest::qWaitFor(
                [&] {
                    const QString log = app->log();
                    return log.mid(log.lastIndexOf(QStringLiteral("phase ")), 10) == QStringLiteral("phase idle");
                },
                30000))
            return false;
        const QPoint start = DragSource::at + QPoint(40, 40);
        hand.move(start);
        hand.press();
        const QPoint target = belowNotch();
        for (int step = 1; step <= 8; ++step)
            hand.move(start + (target - start) * step / 8);
        const auto takesACopy = [&] {
            const QString log = app->log();
            const qsizetype last = log.lastIndexOf(QStringLiteral("quillanthor.tray.drop: drag "));
            return source.said("action 1") && last >= 0
                && log.mid(last, log.indexOf(QLatin1Char('\n'), last) - last).endsWith(QStringLiteral(" copy"));
        };
        int wiggle = 0;
        if (!QTest::qWaitFor(
                [&] {
                    hand.move(target + QPoint((++wiggle % 2) * 2, 0));
                    return takesACopy();
                },
                15000))
            return false;
        // Then the hand rests, as a user's does before letting go, until the notch has said all
        // it has to say about the drag: a release while a position of ten thousand files is still
        // being answered lets the source end the drag as left.
        QElapsedTimer quiet;
        qsizetype heard = -1;
        return QTest::qWaitFor(
            [&] {
                if (app->log().size() != heard) {
                    heard = app->log().size();
                    quiet.start();
                }
                return quiet.elapsed() > 500 && takesACopy();
            },
            10000);
    }

    Hand hand;
    QTemporaryDir files;
    std::unique_ptr<RunningApplication> app;
};

} // namespace

// Used to go wrong: a drop of 10,000 files held the main thread at 100 % for more than 210 s (the
// whole list refreshed per file) and the tray took part of them. A real drag from another program:
// a drop beyond what the tray holds is refused whole, leaves the tray empty and says why; a drop
// of as many files as the tray holds is taken whole. The bounds, 2 s for any one answer of the
// main loop from the press to the card's settling and 0.5 s of the main thread's CPU time within
// one, guard work per file on the main thread (minutes before); the longest answer is the figure.
TEST_F(HostileDropLaunch, TenThousandDroppedFilesAreRefusedWholeAndAThousandTakenWithTheNotchAnswering)
{
    const quint16 port = MainLoopProbe::hookPort(*app);
    ASSERT_NE(port, 0) << app->log().toStdString();
    struct Case
    {
        const char *name;
        int files;
        QString logged; // what the application then says
        bool pile;      // whether the card then shows the files' pile
    };
    const QList<Case> cases{
        {"ten thousand files", 10000, QStringLiteral("drop of 10000 files refused"), false},
        {"as many as the tray holds", 1000, QStringLiteral("tray holds 1000 files"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString list = uriList(c.files);
        DragSource source;
        ASSERT_TRUE(source.start({QStringLiteral("--uri-file"), list})) << source.output().toStdString();
        MainLoopProbe probe(port, app->pid());
        ASSERT_TRUE(carryToTheNotch(source)) << app->log().right(8000).toStdString() << "\nThe drag source:\n"
                                             << source.account().toStdString();
        hand.release();
        ASSERT_TRUE(source.waitFor("ended", 60000)) << source.output().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->log().contains(c.logged); }, 60000))
            << app->log().right(3000).toStdString();
        // A while after, for the work that follows the drop (the pile, the card).
        const int answered = probe.answers();
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.answers() > answered + 50; }, 20000));
        probe.stop();
        std::printf("[ figure ] drop of %s: longest main-loop answer %.1f ms (main thread on a CPU %.1f ms of it; "
                    "at most %.1f ms in any answer) over %d answers\n",
                    c.name, probe.longest() * 1e3, probe.busyInLongest() * 1e3, probe.longestBusy() * 1e3,
                    probe.answers());
        EXPECT_LT(probe.longest(), 2.0) << "no work per file on the main thread";
        // Its own work in one go, in CPU time, which a loaded machine does not stretch: a view
        // built per file of a thousand-file tray took 0.7-1.4 s of it.
        EXPECT_LT(probe.longestBusy(), 0.5) << "a view per file";
        // The pile of white pages in the middle of the card (left of its count badge).
        QImage shot;
        const auto pileDrawn = [&] {
            shot = RunningApplication::grabScreen();
            const int middle = QGuiApplication::primaryScreen()->geometry().center().x();
            int white = 0;
            for (int y = 125; y < 185; ++y) {
                for (int x = middle - 25; x < middle + 25; ++x)
                    white += qGray(shot.pixel(x, y)) > 200;
            }
            return white > 300;
        };
        EXPECT_EQ(QTest::qWaitFor(pileDrawn, c.pile ? 10000 : 1000), c.pile);
        RunningApplication::keepShot(shot, QStringLiteral("tray-drop-%1").arg(c.files));
    }
    EXPECT_FALSE(app->log().contains(QStringLiteral("tray holds 10000"))) << "never half-taken";
    EXPECT_FALSE(app->log().contains(QRegularExpression(QStringLiteral("tray holds \\d+ files: [^\\n]*drop10000/"))))
        << "nothing of the refused drop in the tray";
    app->terminate();
}
