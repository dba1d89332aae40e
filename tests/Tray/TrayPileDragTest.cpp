#include "Tray/TrayItemsModel.h"
#include "Tray/TrayLayout.h"
#include "Tray/TrayPileDragSource.h"
#include "TrayTesting.h"

#include <QMimeData>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records each drag instead of running one: a real QDrag would wait in its own event loop for a
// drop that never comes here. The drag stays open until the test ends it.
class RecordingDragStarter final : public DragStarter
{
public:
    struct Started
    {
        QList<QUrl> urls;
        QImage picture;
        QPoint hotSpot;
        Qt::DropActions allowed;
    };

    explicit RecordingDragStarter(QList<Started> *log, std::function<void(int)> *end) : m_log(log), m_end(end) {}

    void start(QQuickItem *, std::unique_ptr<QMimeData> data, const QImage &picture, const QPoint &hotSpot,
               Qt::DropActions allowed, std::function<void(int)> ended) override
    {
        m_log->append({data->urls(), picture, hotSpot, allowed});
        *m_end = std::move(ended);
    }

private:
    QList<Started> *m_log;
    std::function<void(int)> *m_end;
};

// The pile's cover in a real (offscreen) window, pressed and moved with synthetic mouse events.
class TrayPileDragTest : public TrayFolderTest
{
protected:
    void SetUp() override
    {
        TrayFolderTest::SetUp();
        window = std::make_unique<QQuickWindow>();
        window->resize(320, 200);
        source = new TrayPileDragSource(window->contentItem());
        source->setSize(QSizeF(200, 120));
        source->setPosition(QPointF(60, 40));
        source->setDragStarter(std::make_unique<RecordingDragStarter>(&started, &endDrag));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        TrayFolderTest::TearDown();
    }

    FileTray::Item item(const QString &name, bool exists, const QColor &colour)
    {
        FileTray::Item it;
        it.id = QUuid::createUuid();
        it.name = name;
        it.url = exists ? write(name, "contenuto") : QUrl::fromLocalFile(path(name));
        it.icon = QImage(64, 32, QImage::Format_ARGB32);
        it.icon.fill(colour);
        return it;
    }

    // Centre of the cover in window coordinates.
    QPoint centre() const { return QPoint(160, 100); }
    void press(QPoint at) { QTest::mousePress(window.get(), Qt::LeftButton, {}, at); }
    void move(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseEvent(QTest::MouseMove, window.get(), Qt::NoButton, modifiers, at);
    }
    void release(QPoint at) { QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at); }

    std::unique_ptr<QQuickWindow> window;
    TrayPileDragSource *source = nullptr;
    QList<RecordingDragStarter::Started> started;
    std::function<void(int)> endDrag;
};

TEST_F(TrayPileDragTest, AMoveOfThreePointsIsStillAClickAndFourStartTheDrag)
{
    source->setItems({item(QStringLiteral("a.txt"), true, Qt::red)}, {QSizeF()});
    QSignalSpy clicked(source, &TrayPileDragSource::clicked);
    QSignalSpy began(source, &TrayPileDragSource::began);

    struct Case
    {
        const char *name;
        QPoint offset;
        int clicks;
        int drags;
    };
    const Case cases[] = {
        {"no movement", QPoint(0, 0), 1, 0},
        {"three points across", QPoint(3, 0), 1, 0},
        {"a diagonal under four points (2, 2)", QPoint(2, 2), 1, 0},
        {"four points down", QPoint(0, 4), 0, 1},
    };
    for (const Case &c : cases) {
        clicked.clear();
        began.clear();
        started.clear();
        press(centre());
        EXPECT_TRUE(source->isPressed()) << c.name;
        move(centre() + c.offset);
        release(centre() + c.offset);
        EXPECT_EQ(clicked.size(), c.clicks) << c.name;
        EXPECT_EQ(began.size(), c.drags) << c.name;
        EXPECT_EQ(started.size(), c.drags) << c.name;
        if (endDrag) {
            std::exchange(endDrag, nullptr)(0);
        }
        EXPECT_FALSE(source->isPressed()) << c.name;
        EXPECT_FALSE(source->isDragging()) << c.name;
    }
}

TEST_F(TrayPileDragTest, TheDragCarriesTheExistingFilesLastAddedFirstInOnePilePicture)
{
    const FileTray::Item first = item(QStringLiteral("primo.txt"), true, Qt::red);
    const FileTray::Item gone = item(QStringLiteral("sparito.txt"), false, Qt::green);
    const FileTray::Item last = item(QStringLiteral("ultimo.txt"), true, Qt::blue);
    // The last item sits 12 points right and 8 down of the pile's centre.
    source->setItems({first, gone, last}, {QSizeF(-6, -4), QSizeF(0, 0), QSizeF(12, 8)});
    QSignalSpy began(source, &TrayPileDragSource::began);
    QSignalSpy ended(source, &TrayPileDragSource::ended);

    press(centre());
    move(centre() + QPoint(4, 0));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(began.size(), 1);
    EXPECT_TRUE(source->isDragging());
    EXPECT_EQ(started[0].urls, (QList<QUrl>{last.url, first.url}));
    EXPECT_EQ(started[0].allowed, Qt::CopyAction | Qt::MoveAction);

    // One picture of the pile: each icon fitted into 78 points (64 × 32 → 78 × 39) around the
    // centre plus its offset, the last added on top; the hot spot is the centre.
    const QImage picture = started[0].picture.convertToFormat(QImage::Format_ARGB32);
    const double dpr = picture.devicePixelRatio();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(started[0].hotSpot, QPoint(100, 60));
    auto at = [&](double x, double y) { return QColor(picture.pixel(int(x * dpr), int(y * dpr))); };
    EXPECT_EQ(at(100 + 12, 60 + 8), QColor(Qt::blue)) << "the last added file lies on top at its offset";
    EXPECT_EQ(at(100 - 6 - 36, 60 - 4 - 17), QColor(Qt::red)) << "the first file's corner shows under it";
    EXPECT_EQ(qAlpha(picture.pixel(int(2 * dpr), int(2 * dpr))), 0) << "outside the pile stays clear";
    EXPECT_NE(at(100 + 12 + 40, 60 + 8), QColor(Qt::blue)) << "the icon keeps its width of 78 points";

    // Further moves while the drag runs start nothing more; the end clears the press, and a
    // release afterwards is no click.
    move(centre() + QPoint(30, 0));
    EXPECT_EQ(started.size(), 1);
    QSignalSpy clicked(source, &TrayPileDragSource::clicked);
    std::exchange(endDrag, nullptr)(TrayPileDragSource::moveOperation);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0][0].toInt(), TrayPileDragSource::moveOperation);
    EXPECT_FALSE(source->isDragging());
    release(centre() + QPoint(30, 0));
    EXPECT_EQ(clicked.size(), 0);
}

TEST_F(TrayPileDragTest, AltOffersCopyOnlyAndNoExistingFileStartsNothing)
{
    source->setItems({item(QStringLiteral("a.txt"), true, Qt::red)}, {});
    press(centre());
    move(centre() + QPoint(0, 10), Qt::AltModifier);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].allowed, Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(started[0].urls.size(), 1) << "offsets shorter than the items read as zero";
    std::exchange(endDrag, nullptr)(TrayPileDragSource::copyOperation);
    release(centre());

    // Every file gone: the move starts no drag and the press stays pending, so the release is
    // still a click.
    started.clear();
    source->setItems({item(QStringLiteral("via.txt"), false, Qt::red)}, {});
    QSignalSpy clicked(source, &TrayPileDragSource::clicked);
    press(centre());
    move(centre() + QPoint(20, 0));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(source->isDragging());
    EXPECT_TRUE(source->isPressed());
    release(centre() + QPoint(20, 0));
    EXPECT_EQ(clicked.size(), 1);
}

// The cover and the card's item model follow the tray they are given, and only that one.
TEST_F(TrayPileDragTest, TheCoverAndTheItemModelFollowTheirTrayOnly)
{
    FileTray first(*scheduler);
    FileTray second(*scheduler);
    TrayItemsModel rows;
    QSignalSpy sourceTray(source, &TrayPileDragSource::trayChanged);
    source->setTray(&first);
    rows.setTray(&first);
    source->setTray(&first);
    EXPECT_EQ(sourceTray.size(), 1) << "the same tray again is no change";
    const QUrl a = write(QStringLiteral("a.txt"), "a");
    first.add(a);
    ASSERT_EQ(source->draggedFiles().size(), 1);
    EXPECT_EQ(source->draggedFiles()[0].url, a);
    const QSizeF scatter = first.items()[0].scatter;
    EXPECT_EQ(source->draggedFiles()[0].offset, QSizeF(scatter.width() * 6, scatter.height() * 4));
    EXPECT_EQ(rows.rowCount(), 1);

    source->setTray(&second);
    rows.setTray(&second);
    first.add(write(QStringLiteral("b.txt"), "b"));
    EXPECT_TRUE(source->draggedFiles().isEmpty()) << "the old tray is no longer followed";
    EXPECT_EQ(rows.rowCount(), 0);
    second.add(write(QStringLiteral("c.txt"), "c"));
    EXPECT_EQ(source->draggedFiles().size(), 1);
    EXPECT_EQ(rows.rowCount(), 1);
}

TEST_F(TrayPileDragTest, QtsDropResultsMapOntoTheOperationBits)
{
    EXPECT_EQ(TrayPileDragSource::operationBits(Qt::CopyAction), 1);
    EXPECT_EQ(TrayPileDragSource::operationBits(Qt::LinkAction), 2);
    EXPECT_EQ(TrayPileDragSource::operationBits(Qt::MoveAction), 16);
    EXPECT_EQ(TrayPileDragSource::operationBits(Qt::TargetMoveAction), 16);
    EXPECT_EQ(TrayPileDragSource::operationBits(Qt::IgnoreAction), 0);
}

// Used to go wrong: the card's item model had a row, and so a view, for every file of the tray;
// a thousand-file drop held the main thread for a second while the views were built. Rows now
// stand only for the top of the pile and the row's files around its scroll, each with its place
// in the whole tray.
TEST_F(TrayPileDragTest, TheItemModelHoldsOnlyTheFilesAViewCanShowWithTheirPlaceInTheTray)
{
    FileTray tray(*scheduler);
    TrayItemsModel rows;
    rows.setTray(&tray);
    const int files = 40;
    for (int i = 0; i < files; ++i)
        tray.add(write(QStringLiteral("f%1.txt").arg(i), "x"));
    ASSERT_EQ(tray.count(), files);

    const auto places = [&] {
        QList<int> found;
        for (int row = 0; row < rows.rowCount(); ++row)
            found << rows.data(rows.index(row), TrayItemsModel::TrayIndexRole).toInt();
        return found;
    };
    const double step = FileTray::rowItemWidth + FileTray::rowGap;
    const auto expected = [&](double scroll) {
        const int first = int(scroll / step) - TrayItemsModel::rowMargin;
        const int last = int((scroll + FileTray::rowVisibleWidth) / step) + TrayItemsModel::rowMargin;
        QList<int> wanted;
        for (int i = 0; i < files; ++i) {
            if (i >= files - TrayLayout::pileHiddenDepth || (i >= first && i <= last))
                wanted << i;
        }
        return wanted;
    };
    EXPECT_EQ(places(), expected(0));
    EXPECT_LT(rows.rowCount(), files);

    // Scrolled to the middle of the row, the rows follow the scroll, the pile's top stays.
    tray.setExpanded(true);
    tray.scrollRow(20 * step);
    ASSERT_DOUBLE_EQ(tray.rowScroll(), 20 * step);
    EXPECT_EQ(places(), expected(20 * step));
    EXPECT_EQ(rows.data(rows.index(rows.rowCount() - 1), TrayItemsModel::NameRole).toString(),
              QStringLiteral("f39.txt"));
}

} // namespace
