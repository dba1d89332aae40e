#include "Tray/DropLaunch/DropLaunchHelpers.h"
#include "support/RunningApplication.h"
#include "support/MainLoopProbe.h"
#include "support/ScreenPointer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using namespace DropLaunch;

class TrayDropLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        ASSERT_TRUE(files.isValid());
        ASSERT_TRUE(QDir().mkpath(files.filePath(QStringLiteral("chosen"))));
        RunningApplication::Options options;
        options.logRules = {QStringLiteral("quillanthor.tray.drop.debug=true"),
                            QStringLiteral("quillanthor.tray.toolbar.debug=true"),
                            QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.controller.panels.debug=true")};
        options.defaults.insert(QStringLiteral("trayDownloadFolder"), files.filePath(QStringLiteral("chosen")));
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("panel on screen at"))))
            << app->log().toStdString();
        // The launch greeting comes and goes first: a drag while it shows meets its card, not the tray.
        ASSERT_TRUE(
            app->waitForLog(QRegularExpression(QStringLiteral("phase shown Quillanthor[\\s\\S]*phase idle")), 30000))
            << app->log().toStdString();
    }

    QString file(const QString &name, const QByteArray &bytes = "x")
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    int logCount(const QString &text) const { return int(app->log().count(text)); }

    // The tool bar's pills as drawn on screen, left to right: runs of non-black pixels across a
    // row through the pills under the file pile, above their labels.
    static QList<QRect> pills(const QImage &screen = RunningApplication::grabScreen())
    {
        const int y = notchCentre().y() + 212;
        QList<QRect> found;
        int start = -1;
        for (int x = notchCentre().x() - 200; x <= notchCentre().x() + 200; ++x) {
            const bool drawn = qGray(screen.pixel(x, y)) > 20;
            if (drawn && start < 0)
                start = x;
            else if (!drawn && start >= 0) {
                if (x - start > 20)
                    found << QRect(start, y + 3, x - start, 16);
                start = -1;
            }
        }
        return found;
    }

    // A user's click: the pointer rests there until the panel takes it.
    void clickAt(QPoint point)
    {
        const QString failure = ScreenPointer::clickWhenTaken({}, point, hand.windowTitled(panelTitle));
        if (!failure.isEmpty())
            ADD_FAILURE() << failure.toStdString();
    }

    // The hand moves on after a click. A pointer left on the tool bar rests over whatever pill the
    // next row puts there, and that pill's help comes up over the row the test then reads.
    void moveAway() { hand.move(QPoint(60, 700)); }

    // Whether the pill is drawn lit: a pill that cannot act yet (the drop's files are still
    // being looked at, a job runs) shows its symbol or title dim, at about 40 % white.
    static bool lit(const QImage &screen, const QRect &pill)
    {
        int brightest = 0;
        for (int y = pill.top(); y <= pill.bottom(); ++y) {
            for (int x = pill.left(); x <= pill.right(); ++x)
                brightest = std::max(brightest, qGray(screen.pixel(x, y)));
        }
        return brightest > 160;
    }

    // Waits until the tool bar shows `count` pills with the one at `index` lit, clicks it, and
    // waits until the tool bar says the pill was pressed and acted (a result's button, drawn in
    // the same place, is not the tool bar's and says nothing).
    bool clickPill(int count, int index, bool toolBar = true)
    {
        // The row slides in, and its pills light up once the tray can act: as a user waits for a
        // button they can press, it is clicked once two looks in a row find the row in the same
        // place and that pill lit.
        QList<QRect> row;
        QList<QRect> before;
        bool litSeen = false;
        int looks = 0;
        if (!QTest::qWaitFor(
                [&] {
                    // Only the band down to the row: read far quicker than the whole screen, so a
                    // loaded machine's ten seconds still hold many looks.
                    const QImage screen = RunningApplication::grabScreenArea(
                        QRect(0, 0, QGuiApplication::primaryScreen()->geometry().width(), notchCentre().y() + 250));
                    ++looks;
                    before = std::exchange(row, pills(screen));
                    litSeen = row.size() > index && lit(screen, row.at(index));
                    return row.size() == count && row == before && litSeen;
                },
                10000)) {
            RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-pills-%1").arg(count));
            QString seen;
            for (const QRect &pill : std::as_const(row))
                seen += QStringLiteral(" %1+%2").arg(pill.x()).arg(pill.width());
            ADD_FAILURE() << looks << " looks; the last found" << seen.toStdString()
                          << (row == before ? ", as the one before" : ", not as the one before") << ", pill " << index
                          << (litSeen ? " lit" : " not lit") << "\n"
                          << app->log().right(3000).toStdString();
            return false;
        }
        const qsizetype presses = app->log().count(QStringLiteral(" pressed"));
        clickAt(row.at(index).center());
        moveAway();
        if (!toolBar)
            return true;
        if (!QTest::qWaitFor([&] { return app->log().count(QStringLiteral(" pressed")) > presses; }, 10000)) {
            ADD_FAILURE() << "the click on pill " << index << " of " << count << " never reached the tool bar\n"
                          << app->log().toStdString();
            return false;
        }
        const QString pressed = app->log().section(QStringLiteral("tray.toolbar: "), -1).section(QLatin1Char('\n'), 0, 0);
        if (!pressed.endsWith(QStringLiteral("pill %1 pressed").arg(index))) {
            ADD_FAILURE() << "the tool bar took the click on pill " << index << " as: " << pressed.toStdString();
            return false;
        }
        return true;
    }

    // Presses on the source and carries the drag over the drop zone, holding it there until
    // `arrived` (by default: the source was told the notch takes a copy).
    // A drag that leaves the tray empty closes it: on a loaded machine its card may still be
    // dropping when the drag ends, then shows and goes. The next drag waits for the notch at rest
    // after that card, not for the card shown on its way out.
    bool awaitEmptyTrayGone()
    {
        return QTest::qWaitFor(
            [&] {
                const QString log = app->log();
                const qsizetype last = log.lastIndexOf(QStringLiteral("phase "));
                return log.mid(last, 10) == QStringLiteral("phase idle")
                    && log.lastIndexOf(QStringLiteral("phase dropping")) >= 0;
            },
            15000);
    }

    bool carryToTheNotch(DragSource &source, std::function<bool()> arrived = {})
    {
        if (!arrived)
            arrived = [&source] { return source.said("action 1"); };
        // A drag that begins while the last drag's tray card is still leaving loses its drop
        // target when the card has gone: each drag here starts with the notch at rest or shown.
        (void)QTest::qWaitFor(
            [&] {
                const QString log = app->log();
                const qsizetype last = log.lastIndexOf(QStringLiteral("phase "));
                return last < 0 || log.mid(last, 10) == QStringLiteral("phase idle")
                    || log.mid(last, 11) == QStringLiteral("phase shown");
            },
            10000);
        const QPoint start = DragSource::at + QPoint(40, 40);
        hand.move(start);
        hand.press();
        const QPoint target = belowNotch();
        for (int step = 1; step <= 8; ++step)
            hand.move(start + (target - start) * step / 8);
        int wiggle = 0;
        return QTest::qWaitFor(
            [&] {
                hand.move(target + QPoint((++wiggle % 2) * 2, 0));
                return arrived();
            },
            15000);
    }

    Hand hand;
    QTemporaryDir files;
    std::unique_ptr<RunningApplication> app;
};

} // namespace

TEST_F(TrayDropLaunch, FilesDraggedFromAnotherProgramLandInTheTrayAndHostileDragsLeaveNothingBehind)
{
    // Cancelled with Escape over the notch: nothing is added, and once the empty tray has gone
    // the panel lets the pointer through under the notch again.
    {
        DragSource source;
        ASSERT_TRUE(source.start({QUrl::fromLocalFile(file(QStringLiteral("cancelled.txt"))).toString()}));
        ASSERT_TRUE(carryToTheNotch(source)) << app->log().toStdString();
        EXPECT_TRUE(hand.takesPointerAt(panelTitle, belowNotch())) << "the drop zone takes the drag";
        hand.escape();
        ASSERT_TRUE(source.waitFor("ended 0"));
        hand.release();
        hand.move(QPoint(60, 700));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !hand.takesPointerAt(panelTitle, belowNotch()); }, 10000))
            << "click-through again after the drag";
        EXPECT_EQ(logCount(QStringLiteral("tray holds")), 0);
        EXPECT_TRUE(awaitEmptyTrayGone()) << app->log().right(2000).toStdString();
    }
    // An address that is not a file is refused where it is dropped.
    {
        DragSource source;
        ASSERT_TRUE(source.start({QStringLiteral("https://example.com/report.pdf")}));
        ASSERT_TRUE(carryToTheNotch(source, [&] { return logCount(QStringLiteral("drag refused")) > 0; }))
            << app->log().toStdString();
        hand.release();
        ASSERT_TRUE(source.waitFor("ended 0"));
        hand.move(QPoint(60, 700));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !hand.takesPointerAt(panelTitle, belowNotch()); }, 10000));
        EXPECT_EQ(logCount(QStringLiteral("tray holds")), 0);
        EXPECT_TRUE(awaitEmptyTrayGone()) << app->log().right(2000).toStdString();
    }

    struct Drop
    {
        const char *name;
        std::function<QStringList()> offer;    // URIs, or "--image" and a file
        std::function<void()> duringDrag;      // what happens while the drag is over the notch
        std::function<QStringList()> expected; // paths the tray then holds, among others
    };
    QStringList fifty;
    const QList<Drop> drops{
        {"fifty files",
         [&] {
             QStringList uris;
             for (int i = 0; i < 50; ++i) {
                 fifty << file(QStringLiteral("many/file %1.txt").arg(i));
                 uris << QUrl::fromLocalFile(fifty.last()).toString();
             }
             return uris;
         },
         [] {}, [&] { return fifty; }},
        {"a folder",
         [&] {
             file(QStringLiteral("Progetto/notes.txt"));
             return QStringList{QUrl::fromLocalFile(files.filePath(QStringLiteral("Progetto"))).toString()};
         },
         [] {}, [&] { return QStringList{files.filePath(QStringLiteral("Progetto"))}; }},
        {"a file that vanishes before the drop, beside one that stays",
         [&] {
             return QStringList{QUrl::fromLocalFile(file(QStringLiteral("vanishing.txt"))).toString(),
                                QUrl::fromLocalFile(file(QStringLiteral("staying.txt"))).toString()};
         },
         [&] { QFile::remove(files.filePath(QStringLiteral("vanishing.txt"))); },
         [&] { return QStringList{files.filePath(QStringLiteral("staying.txt"))}; }},
        {"an image offered only as its contents",
         [&] {
             QImage image(40, 30, QImage::Format_RGB32);
             image.fill(Qt::red);
             const QString path = files.filePath(QStringLiteral("source.png"));
             image.save(path);
             return QStringList{QStringLiteral("--image"), path};
         },
         // Qt's X11 drop hands the page address on in a form that gives no name here.
         [] {}, [&] { return QStringList{files.filePath(QStringLiteral("chosen/Immagine.png"))}; }},
    };
    for (const Drop &drop : drops) {
        SCOPED_TRACE(drop.name);
        DragSource source;
        ASSERT_TRUE(source.start(drop.offer()));
        const int taken = logCount(QStringLiteral("drop taken"));
        const int held = logCount(QStringLiteral("tray holds"));
        ASSERT_TRUE(carryToTheNotch(source)) << app->log().toStdString();
        drop.duringDrag();
        hand.release();
        ASSERT_TRUE(source.waitFor("ended 1")) << "answered as a copy: the source keeps its files\n"
                                               << source.output().toStdString() << app->log().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return logCount(QStringLiteral("drop taken")) > taken; }, 10000))
            << app->log().toStdString();
        // The drop's files are looked at on a worker: the tray says what it holds once they are in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return logCount(QStringLiteral("tray holds")) > held; }, 10000))
            << app->log().toStdString();
        const QString holds = app->log().section(QStringLiteral("tray holds"), -1).section(QLatin1Char('\n'), 0, 0);
        for (const QString &path : drop.expected())
            EXPECT_TRUE(holds.contains(path)) << path.toStdString() << " in " << holds.right(300).toStdString()
                                              << app->log().right(1500).toStdString();
        EXPECT_FALSE(holds.contains(QStringLiteral("vanishing.txt")));
    }
    QFile saved(files.filePath(QStringLiteral("chosen/Immagine.png")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QImage::fromData(saved.readAll()).pixelColor(5, 5) == QColor(Qt::red)) << "the image's own bytes";
    EXPECT_EQ(fifty.size(), 50);
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-drop"));

    // The card's close button (its × at the card's top right) closes the tray: the card goes
    // back into the notch and the notch rests again.
    const QPoint closeButton = notchCentre() + QPoint(143, 59);
    const int idle = logCount(QStringLiteral("phase idle"));
    clickAt(closeButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return logCount(QStringLiteral("phase idle")) > idle; }, 10000))
        << app->log().right(2000).toStdString();
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-closed"));
    // The exit code is the launch tests' concern; here the drops are.
    app->terminate();
}

TEST_F(TrayDropLaunch, ADroppedImageIsZippedAndConvertedFromTheTraysButtons)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString photo = files.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(image.save(photo));
    DragSource source;
    ASSERT_TRUE(source.start({QUrl::fromLocalFile(photo).toString()}));
    ASSERT_TRUE(carryToTheNotch(source)) << app->log().toStdString();
    hand.release();
    ASSERT_TRUE(source.waitFor("ended 1")) << app->log().toStdString();
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("drop taken")))) << app->log().toStdString();

    // Main row, with no nearby device to send to: compress, convert, copy. Convert opens its row:
    // back, then JPG, PNG, WEBP and PDF; JPG puts the converted picture beside the original, and
    // in the tray in its place.
    ASSERT_TRUE(clickPill(3, 1)) << "the main row: " << pills().size() << " pills";
    ASSERT_TRUE(clickPill(5, 1)) << "the convert row: " << pills().size() << " pills";
    const QString jpg = files.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(jpg).size() > 0; }, 20000))
        << "no " << jpg.toStdString() << app->log().right(2000).toStdString();
    const QImage converted(jpg);
    EXPECT_EQ(converted.size(), image.size());
    EXPECT_LT(std::abs(converted.pixelColor(20, 15).blue() - 255), 20) << "the picture's own pixels";
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-converted"));

    // The result covers the pile and the tool bar until "Scarica" saves it; the main row is then
    // back, and compress opens its row: back and "Crea ZIP", which zips the file beside it.
    ASSERT_TRUE(clickPill(1, 0, false)) << "the result's button: " << pills().size() << " pills";
    const QString saved = files.filePath(QStringLiteral("chosen/photo.jpg"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(saved).size() > 0; }, 20000))
        << "no " << saved.toStdString() << app->log().right(2000).toStdString();
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-back"));
    ASSERT_TRUE(clickPill(3, 0)) << "the main row again: " << pills().size() << " pills";
    ASSERT_TRUE(clickPill(2, 1)) << "the compress row: " << pills().size() << " pills";
    const QString zip = jpg + QStringLiteral(".zip");
    QByteArray zipped;
    // Whole once its central directory's end is written.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile archive(zip);
            zipped = archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
            return zipped.contains(QByteArrayLiteral("PK\x05\x06"));
        },
        20000))
        << "no whole " << zip.toStdString() << app->log().toStdString();
    EXPECT_TRUE(zipped.startsWith("PK") && zipped.contains("photo.jpg")) << "a ZIP holding the converted picture";
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-zipped"));
    app->terminate();
}

// The send pill follows a real nearby device: a KDE Connect daemon of the test's own on the
// application's session bus. Without it the main row has no send pill; once its phone is in reach
// the pill comes first in the row and a press hands the dropped file's address to the phone's
// share plugin; when the phone leaves, the pill goes.
TEST_F(TrayDropLaunch, TheSendPillComesWithAReachablePhoneAndHandsItTheDroppedFile)
{
    const QString note = file(QStringLiteral("nota spesa.txt"), "latte, pane");
    DragSource source;
    ASSERT_TRUE(source.start({QUrl::fromLocalFile(note).toString()}));
    ASSERT_TRUE(carryToTheNotch(source)) << app->log().toStdString();
    hand.release();
    ASSERT_TRUE(source.waitFor("ended 1")) << app->log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logCount(QStringLiteral("tray holds")) > 0; }, 10000))
        << app->log().toStdString();

    auto rowOf = [&](int count) {
        QList<QRect> row;
        QList<QRect> before;
        return QTest::qWaitFor(
            [&] {
                before = std::exchange(row, pills());
                return row.size() == count && row == before;
            },
            15000);
    };
    EXPECT_TRUE(rowOf(3)) << "no nearby device: compress, convert, copy; " << pills().size() << " pills";
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-send-none"));

    QProcess daemon;
    daemon.setProcessEnvironment(app->environment());
    daemon.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUILL_FIXTURES_DIR "/tray/kdeconnect_fixture.py")});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    QByteArray said;
    auto daemonSaid = [&](const QByteArray &line) {
        return QTest::qWaitFor(
            [&] {
                said += daemon.readAllStandardOutput();
                return said.contains(line);
            },
            15000);
    };
    ASSERT_TRUE(daemonSaid("ready")) << daemon.readAllStandardError().toStdString();

    // The phone in reach: send, compress, convert, copy.
    ASSERT_TRUE(clickPill(4, 0)) << "the send pill with a phone in reach: " << pills().size() << " pills";
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-send-phone"));
    EXPECT_TRUE(daemonSaid("shareUrl phone_1 " + QUrl::fromLocalFile(note).toEncoded()))
        << said.toStdString() << app->log().right(2000).toStdString();
    EXPECT_FALSE(said.contains("tablet_2")) << "the tablet out of reach takes nothing";

    // Sent, the row stays; once the phone leaves, the send pill goes.
    EXPECT_TRUE(rowOf(4)) << "the row after the send: " << pills().size() << " pills";
    daemon.write("leave\n");
    EXPECT_TRUE(rowOf(3)) << "the send pill gone: " << pills().size() << " pills";
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("tray-send-gone"));
    daemon.closeWriteChannel();
    if (!daemon.waitForFinished(3000))
        daemon.kill();
    app->terminate();
}
