/*
 * Renders the missed pill, list card and beacon from real QML, and checks their layout, texts,
 * pixels and timers on virtual time. The fixture builds a NotchModel that owns a
 * MissedNotifications and attaches it to MissedCardSource. From there it either stages one card
 * view alone through CardViewStage and CardRender at a chosen frame time, or builds the whole
 * NotchRootView and steps its NotchFrame. Tests seed the list, set a frame time, lay the card out
 * by drawing it, then find items by objectName. The MissedTimeline objects inside the views are
 * checked for their tick intervals and for the scheduler entries they hold.
 */
#include "Missed/MissedCardSource.h"
#include "Missed/MissedMotion.h"
#include "Missed/MissedTimeline.h"
#include "Missed/MissedViewRules.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/CardViewStage.h"
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/ViewSnapshot.h"
#include "Platform/SystemMotionSetting.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>

namespace {

NotchGeometry missedViewsNotch()
{
    return NotchGeometry{QSizeF(185, 32), true, QSizeF(480, 420), 2.0};
}

// The missed views as the notch draws them: real QML over a notch model that owns the real
// missed list, on virtual time, the list attached for the views as the application attaches it.
// A card view is staged alone on its black card; the root view is drawn whole for the beacon.
class MissedViewsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The model takes ownership of the list; list keeps a raw pointer, valid while model
        // lives. Attaching the model to MissedCardSource is how the QML views reach the list, and
        // the qrc:/ import path lets inline QML import the views' module.
        auto owned = std::make_unique<MissedNotifications>(defaults.get(), scheduler.get());
        list = owned.get();
        model = std::make_unique<NotchModel>(missedViewsNotch(), std::move(owned), *scheduler);
        MissedCardSource::shared().attach(model.get());
        engine.addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override
    {
        // Views go first because they read the model and its list. The source is detached before
        // its model is destroyed, and the shared motion setting is cleared because tests point it
        // at a local object.
        stage.reset();
        root.reset();
        MissedCardSource::shared().attach(nullptr);
        model.reset();
        SystemMotionSetting::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }

    // The whole notch view over the model, drawing only the frames a test hands it; its frame.
    NotchFrame *rootView()
    {
        QQmlComponent component(&engine);
        // live: false makes the root view draw only the frames a test hands to its frame through
        // advance.
        component.setData("import Quillanthor\nNotchRootView { live: false }", QUrl(QStringLiteral("qrc:/test/Root.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        // If creation fails, the QML errors are reported and callers get nullptr.
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(model.get())));
        return root->property("frame").value<NotchFrame *>();
    }

    // Seeds three entries and runs the notch, drawing a frame every 0.05 s while it asks for
    // them, until the pill card stands on show and the notch asks for no more frames.
    bool pillShownAndSettled(NotchFrame *frame)
    {
        seed(3);
        // Settled means the pill card is current and shown, the frame asks for no more frames, and
        // the model's awake time has passed.
        const auto settled = [&] {
            return model->phase() == NotchModel::Phase::shown && model->current()
                && model->current()->kind == NotchNotification::Kind::missedPill && !frame->needsFrames()
                && now() > model->awakeUntil;
        };
        // At most 100 steps of 0.05 s, five seconds of virtual time, before giving up.
        for (int i = 0; i < 100 && !settled(); ++i) {
            scheduler->advance(0.05);
            frame->advance(now());
        }
        return settled();
    }

    // The object of that name anywhere under the root view (card views, timelines).
    template<typename T = QObject>
    T *inRoot(const QString &name) const
    {
        return root ? root->findChild<T *>(name) : nullptr;
    }

    double now() const { return scheduler->now().seconds(); }

    // Moves virtual time just past a whole second, so that a test's frames within the next
    // second draw the same rows (their texts are built once a second).
    void alignToSecond()
    {
        // From 10.3 this advances 0.75, to 11.05; from exactly 11.0 it advances 0.05.
        scheduler->advance(std::ceil(now()) + 0.05 - now());
    }

    MissedEntry entry(const QString &title, int earlier = 0)
    {
        MissedEntry e;
        e.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        e.appName = QStringLiteral("WhatsApp");
        e.title = title;
        e.body = QStringLiteral("Ci vediamo alle otto?");
        // Dated 120 s before now, so a row's time reads "2 min fa". Each earlier message is one
        // more minute older, and count is the earlier messages plus the entry's own.
        e.date = scheduler->now().addingSeconds(-120);
        e.count = earlier + 1;
        if (earlier > 0) {
            QList<StackMessage> messages;
            for (int i = 0; i < earlier; ++i)
                messages << StackMessage{title, QStringLiteral("Messaggio %1").arg(i + 1),
                                         e.date.addingSeconds(-60 * (i + 1))};
            e.earlier = messages;
        }
        return e;
    }

    void seed(int count, int earlierOfFirst = 0)
    {
        QList<MissedEntry> entries;
        // Only the first entry, "Chat 1", gets earlier messages.
        for (int i = 0; i < count; ++i)
            entries << entry(QStringLiteral("Chat %1").arg(i + 1), i == 0 ? earlierOfFirst : 0);
        list->setItems(entries);
        list->save(true);
    }

    // Stages a card view of the model's size for `card` at frame time `time`.
    QQuickItem *staged(const QString &view, const NotchNotification &card, double time)
    {
        // The stage is sized by the model's card size. The render time is set before the view is
        // built, so its first layout already draws at that time.
        size = model->cardSize(card);
        render.setTime(time);
        stage = std::make_unique<CardViewStage>(engine, view, card, &render, size,
                                                NotchModel::cardCornerRadius(size.width(), size.height()));
        EXPECT_TRUE(stage->view()) << stage->error().toStdString();
        layOut();
        return stage->view();
    }

    // Draws the staged card once, so its positioners have laid it out as a frame shows it.
    void layOut()
    {
        // A render at scale 1 runs the positioners, so rows and footers have their final geometry
        // before tests read it.
        if (stage && stage->item())
            ViewSnapshot::render(stage->item(), size.toSize(), 1);
    }

    // The visible items of that name in the staged card's item tree (the rows a list builds are
    // items of the tree, not object children), top to bottom.
    QList<QQuickItem *> items(const QString &name) const
    {
        QList<QQuickItem *> found;
        if (!stage || !stage->item())
            return found;
        // Walks the item tree breadth-first over childItems. An invisible item is skipped together
        // with its children, so rows inside hidden parts are not found.
        QList<QQuickItem *> pending{stage->item()};
        while (!pending.isEmpty()) {
            QQuickItem *next = pending.takeFirst();
            if (!next->isVisible())
                continue;
            if (next->objectName() == name)
                found << next;
            pending << next->childItems();
        }
        // Sorted by scene y, so index 0 is the topmost match.
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }
    QQuickItem *item(const QString &name) const
    {
        const QList<QQuickItem *> found = items(name);
        return found.isEmpty() ? nullptr : found.first();
    }

    QImage snapshot(QQuickItem *what, QSizeF points, const QString &file)
    {
        // Drawn at scale 2, so pixel coordinates are twice the point coordinates used elsewhere;
        // the file is written to the build directory's renders folder.
        QImage image = ViewSnapshot::render(what, points.toSize(), 2).convertToFormat(QImage::Format_ARGB32);
        const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + file);
        return image;
    }

    // A frame time at which the shared breathing wave is at its brightest.
    double brightestAfter(double t) const
    {
        // The breath peaks at 0.9 and once every period after that. This rounds up to the first
        // peak at or after t, and returns t itself when t is a peak.
        return std::ceil((t - 0.9) / MissedViewRules::breathPeriod) * MissedViewRules::breathPeriod + 0.9;
    }

    MissedNotifications *list = nullptr;
    std::unique_ptr<NotchModel> model;
    QQmlEngine engine;
    CardRender render;
    QSizeF size;
    std::unique_ptr<CardViewStage> stage;
    std::unique_ptr<QQuickItem> root;
};

// How much red stands over green in a pixel (the accent red is 1.0, 0.231, 0.188).
int redness(const QColor &pixel)
{
    // Positive for pixels leaning to red; a grey pixel gives 0.
    return pixel.red() - pixel.green();
}

} // namespace

TEST_F(MissedViewsTest, PillShowsTheCountAndFitsItsCard)
{
    struct Case
    {
        const char *name;
        int count;
        QString label;
    };
    const Case cases[] = {
        {"one entry", 1, QStringLiteral("1 notifica persa")},
        {"twelve entries", 12, QStringLiteral("12 notifiche perse")},
    };
    // The twelve-entry case compares against the width recorded in the one-entry case, so the
    // order of cases matters.
    double oneWidth = 0;
    for (const Case &c : cases) {
        seed(c.count);
        QQuickItem *pill = staged(QStringLiteral("MissedPillView"), missedPillCard(), now());
        ASSERT_TRUE(pill) << c.name;
        EXPECT_EQ(size, MissedViewRules::pillSize(c.count)) << c.name;
        EXPECT_EQ(size.height(), 32) << c.name;
        QQuickItem *label = item(QStringLiteral("missedPillLabel"));
        ASSERT_TRUE(label) << c.name;
        EXPECT_EQ(label->property("text").toString(), c.label) << c.name;
        QQuickItem *rowItem = item(QStringLiteral("missedPillRow"));
        ASSERT_TRUE(rowItem) << c.name;
        // The row sits between a 12-point leading inset and a 16-point trailing one, with half a
        // point of slack for rounding.
        const QRectF row = rowItem->mapRectToItem(pill, QRectF(0, 0, rowItem->width(), rowItem->height()));
        EXPECT_GE(row.left(), 12 - 0.5) << c.name << ": the leading inset";
        EXPECT_LE(row.right(), size.width() - 16 + 0.5) << c.name << ": the label is never cut";

        const QImage image = snapshot(stage->item(), size, QStringLiteral("missed-pill-%1.png").arg(c.count));
        const QRect labelPixels = label->mapRectToItem(pill, QRectF(0, 0, label->width(), label->height()))
                                      .toAlignedRect();
        int white = 0;
        // The label rectangle is doubled to match snapshot pixels; a pixel counts as white above a
        // lightness of 160.
        for (int y = labelPixels.top() * 2; y < labelPixels.bottom() * 2; ++y)
            for (int x = labelPixels.left() * 2; x < labelPixels.right() * 2; ++x)
                white += image.pixelColor(x, y).lightness() > 160 ? 1 : 0;
        EXPECT_GT(white, 20) << c.name << ": the white label is drawn";
        if (c.count == 1)
            oneWidth = size.width();
        else
            EXPECT_GT(size.width(), oneWidth) << "a longer number widens the pill";
    }
}

// The sheen was a plain rectangle: its top corners painted red outside the pill's round ends.
TEST_F(MissedViewsTest, SheenStaysInsideThePillsRoundEnds)
{
    seed(3);
    // Staged at the brightest moment of the breath, so the sheen is at full strength.
    QQuickItem *pill = staged(QStringLiteral("MissedPillView"), missedPillCard(), brightestAfter(now()));
    ASSERT_TRUE(pill);
    ASSERT_TRUE(item(QStringLiteral("missedSheen")));
    const QImage image = snapshot(stage->item(), size, QStringLiteral("missed-pill-sheen.png"));
    // The pixel at (1, 1) lies outside the rounded end and must stay transparent. The top middle
    // must show red, and the lower half past the middle must show none.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "outside the round end, above its corner";
    EXPECT_EQ(image.pixelColor(image.width() - 2, 1).alpha(), 0);
    EXPECT_GT(redness(image.pixelColor(image.width() / 2, 1)), 10) << "red hangs from the top edge";
    EXPECT_LE(redness(image.pixelColor(image.width() / 2 + 40, image.height() - 4)), 2) << "clear below the middle";

    // With the beacon setting off, the pill is staged again: the sheen goes but the dot stays.
    defaults->set(QStringLiteral("missedBeaconEnabled"), false);
    staged(QStringLiteral("MissedPillView"), missedPillCard(), brightestAfter(now()));
    EXPECT_FALSE(item(QStringLiteral("missedSheen"))) << "no sheen with the beacon switched off";
    EXPECT_TRUE(item(QStringLiteral("missedDot"))) << "the dot still breathes";
}

TEST_F(MissedViewsTest, ListShowsEveryEntryAndGrowsToItsCap)
{
    struct Case
    {
        const char *name;
        int entries;
        double panel;
        bool scrolls;
        QString footer;
    };
    const Case cases[] = {
        {"one entry", 1, 58, false, QStringLiteral("1 notifica persa")},
        {"four entries", 4, 232, false, QStringLiteral("4 notifiche perse")},
        {"five entries: capped, scrolling", 5, 258.1, true, QStringLiteral("5 notifiche perse")},
    };
    for (const Case &c : cases) {
        // The card is its panel plus 70, with one row item per entry even when the panel is capped
        // and scrolls, and the footer counts every entry.
        seed(c.entries);
        QQuickItem *card = staged(QStringLiteral("MissedListCard"), missedListCard(), now());
        ASSERT_TRUE(card) << c.name;
        EXPECT_DOUBLE_EQ(size.height(), c.panel + 70) << c.name;
        EXPECT_EQ(items(QStringLiteral("missedRow")).size(), c.entries) << c.name;
        EXPECT_DOUBLE_EQ(item(QStringLiteral("missedPanel"))->height(), c.panel) << c.name;
        EXPECT_EQ(item(QStringLiteral("missedScroller"))->property("interactive").toBool(), c.scrolls) << c.name;
        EXPECT_EQ(item(QStringLiteral("missedFooterCount"))->property("text").toString(), c.footer) << c.name;
        const QList<QQuickItem *> titles = items(QStringLiteral("missedRowTitle"));
        ASSERT_EQ(titles.size(), c.entries) << c.name;
        EXPECT_EQ(titles.first()->property("text").toString(), QStringLiteral("Chat 1")) << c.name;
        EXPECT_EQ(items(QStringLiteral("missedRowTime")).first()->property("text").toString(),
                  QStringLiteral("2 min fa"))
            << c.name;
    }
    snapshot(stage->item(), size, QStringLiteral("missed-list-five.png"));
}

// The earlier messages faded in through a QML animation of their own, so a frame drawn at a
// given time showed none of them; they now follow the frame time from the moment of unfolding.
TEST_F(MissedViewsTest, UnfoldedRowGrowsAndItsMessagesDropInOnTheFrameTime)
{
    // Two entries, the first with three earlier messages. Aligning to a second keeps the row texts
    // the same across this test's frames.
    seed(2, 3);
    alignToSecond();
    const double unfolded = now();
    // toggleExpanded returns true when it unfolds. The three messages add 118 points, so the panel
    // is 58 × 2 + 118 = 234 and the card 234 + 70.
    ASSERT_TRUE(list->toggleExpanded(list->items().first().id));
    QQuickItem *card = staged(QStringLiteral("MissedListCard"), missedListCard(), unfolded);
    ASSERT_TRUE(card);
    EXPECT_DOUBLE_EQ(list->expandedExtraHeight(), 118);
    EXPECT_DOUBLE_EQ(size.height(), 58 * 2 + 118 + 70);
    EXPECT_DOUBLE_EQ(item(QStringLiteral("missedPanel"))->height(), 234);
    const QList<QQuickItem *> rows = items(QStringLiteral("missedRow"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0]->height(), 58 + 118) << "the unfolded row holds its three messages";
    EXPECT_DOUBLE_EQ(rows[1]->y(), 58 + 118) << "the next row moved down";

    // Each bubble's opacity lives on its parent item, the one that fades in.
    const auto bubbleOpacities = [this] {
        QList<double> opacities;
        for (QQuickItem *bubble : items(QStringLiteral("missedBubble")))
            opacities << bubble->parentItem()->opacity();
        return opacities;
    };
    ASSERT_EQ(bubbleOpacities().size(), 3);
    EXPECT_EQ(bubbleOpacities(), (QList<double>{0, 0, 0})) << "none on screen at the moment of unfolding";
    // 0.1 s later the bubbles are staggered: the first further on than the second, and the third
    // not yet started.
    render.setTime(unfolded + 0.1);
    layOut();
    const QList<double> midway = bubbleOpacities();
    ASSERT_EQ(midway.size(), 3);
    EXPECT_GT(midway[0], midway[1]) << "one after another";
    EXPECT_GT(midway[1], 0);
    EXPECT_EQ(midway[2], 0);
    // After subRowsDuration(3) all three bubbles are fully shown, and the first sits at the top of
    // its place.
    render.setTime(unfolded + MissedMotion::subRowsDuration(3));
    layOut();
    EXPECT_EQ(bubbleOpacities(), (QList<double>{1, 1, 1}));
    QQuickItem *first = items(QStringLiteral("missedBubble")).first();
    EXPECT_EQ(first->parentItem()->y(), 0) << "in its place";
    EXPECT_EQ(items(QStringLiteral("missedBubbleText")).first()->property("text").toString(),
              QStringLiteral("Messaggio 1"));
    snapshot(stage->item(), size, QStringLiteral("missed-list-unfolded.png"));
}

TEST_F(MissedViewsTest, ClearButtonEmptiesTheListAtOnceAndSpringsBack)
{
    seed(3);
    QQuickItem *card = staged(QStringLiteral("MissedListCard"), missedListCard(), now());
    ASSERT_TRUE(card);
    QQuickItem *button = item(QStringLiteral("missedClearButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(item(QStringLiteral("missedClearLabel"))->property("text").toString(), QStringLiteral("Cancella tutte"));
    // The button sits 14 points in from the trailing edge and is centred in the footer, 30 points
    // above the card's bottom.
    const QRectF onCard = button->mapRectToItem(card, QRectF(0, 0, button->width(), button->height()));
    EXPECT_NEAR(onCard.right(), size.width() - 14, 0.5) << "14 points from the trailing edge";
    EXPECT_NEAR(onCard.center().y(), size.height() - 30, 0.5) << "centred in the 60-point footer";

    // A real window is needed so that mouseClick goes through the scene's event delivery; the
    // staged item is placed in it only for the click.
    QQuickWindow window;
    window.resize(size.toSize());
    stage->item()->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The point (20, 17) lies inside the button and is mapped to window coordinates.
    QTest::mouseClick(&window, Qt::LeftButton, {}, button->mapToScene(QPointF(20, 17)).toPoint());
    // The list is already empty while the button still shows pressed, and the footer already
    // counts zero.
    EXPECT_EQ(list->itemCount(), 0) << "cleared before the press feedback ends";
    EXPECT_TRUE(button->property("pressed").toBool());
    EXPECT_EQ(item(QStringLiteral("missedFooterCount"))->property("text").toString(), QStringLiteral("0 notifiche perse"));
    // The spring-back runs on real time and is waited for up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([button] { return !button->property("pressed").toBool(); }, 2000))
        << "the button springs back";
    // The item is taken back out before the window is destroyed at the end of the test.
    stage->item()->setParentItem(nullptr);
}

TEST_F(MissedViewsTest, RemovedRowCollapsesInPlaceAtHalfWay)
{
    seed(5);
    // Five entries; the third is removed just after a whole second, so the row texts stay put
    // across this test's frames.
    alignToSecond();
    const double removed = now();
    const QUuid third = list->items()[2].id;
    list->remove(third);
    // (1 + x) e^−x = 0.5 at x ≈ 1.678347: the ghost spring is halfway at x / 5π.
    const double halfway = removed + 1.6783469900166612 / (5 * std::numbers::pi);
    QQuickItem *card = staged(QStringLiteral("MissedListCard"), missedListCard(), halfway);
    ASSERT_TRUE(card);
    const QList<QQuickItem *> rows = items(QStringLiteral("missedRow"));
    // The removed row stays as a ghost: five row items, the third 29 of its 58 high, at opacity
    // 0.5² = 0.25 and disabled, with the fourth at 58 × 2 + 29 = 145.
    ASSERT_EQ(rows.size(), 5) << "four entries and the collapsing one";
    EXPECT_NEAR(rows[2]->height(), 29, 0.01) << "half of its 58 points";
    EXPECT_NEAR(rows[2]->opacity(), 0.25, 0.001) << "faded by progress²";
    EXPECT_FALSE(rows[2]->isEnabled()) << "it takes no click while it collapses";
    EXPECT_NEAR(rows[3]->y(), 58 * 2 + 29, 0.01) << "the rows below follow it up";
    // The ghost still shows its entry's title.
    EXPECT_EQ(items(QStringLiteral("missedRowTitle"))[2]->property("text").toString(), QStringLiteral("Chat 3"));
    snapshot(stage->item(), size, QStringLiteral("missed-list-ghost.png"));

    // 0.6 s later the spring has settled and the ghost is gone.
    scheduler->advance(0.6);
    render.setTime(now());
    layOut();
    EXPECT_EQ(items(QStringLiteral("missedRow")).size(), 4) << "dropped after it settled";
}

// The beacon was never placed in the root view, so the notch showed no glow under the pill.
TEST_F(MissedViewsTest, BeaconGlowsOnTheNotchsLowerEdgeWhileThePillIsShown)
{
    QQmlComponent component(&engine);
    // The root view is built inline, as rootView builds it, so a creation error fails the test
    // right here.
    component.setData("import Quillanthor\nNotchRootView { live: false }", QUrl(QStringLiteral("qrc:/test/Root.qml")));
    root.reset(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(model.get())));
    auto *frame = root->property("frame").value<NotchFrame *>();
    ASSERT_TRUE(frame);
    const auto beacon = [this] { return root->findChild<QQuickItem *>(QStringLiteral("missedBeacon")); };
    ASSERT_TRUE(beacon());

    double shown = 0;
    // Records the virtual time at which the pill first comes on show.
    QObject::connect(model.get(), &NotchModel::phaseChanged, [&] {
        if (!shown && model->phase() == NotchModel::Phase::shown && model->current()
            && model->current()->kind == NotchNotification::Kind::missedPill)
            shown = now();
    });
    seed(3);
    // Up to 300 steps of 0.01 s, three seconds of virtual time.
    for (int i = 0; i < 300 && !shown; ++i)
        scheduler->advance(0.01);
    ASSERT_GT(shown, 0) << "the pill came on show";
    frame->advance(shown);
    // At the moment of showing, the beacon has not faded in yet.
    EXPECT_FALSE(beacon()->isVisible()) << "it fades in from nothing";
    // The first breath peak at least 0.4 s after showing, where the glow is at full opacity.
    const double bright = brightestAfter(shown + 0.4);
    scheduler->advance(bright - now());
    frame->advance(bright);
    ASSERT_TRUE(beacon()->isVisible());
    EXPECT_DOUBLE_EQ(beacon()->opacity(), 1);

    const QSizeF panel = frame->panelSize();
    // The root is sized to the panel so the snapshot covers the whole notch area.
    root->setSize(panel);
    const QImage image = snapshot(root.get(), panel, QStringLiteral("missed-beacon.png"));
    const QRectF notch = frame->renderState().notchRect;
    // The notch rectangle in points, doubled for snapshot pixels: red must be strong at the middle
    // of the lower edge and weaker 4 points in from the left end.
    const QColor edge = image.pixelColor(int(notch.center().x() * 2), int(notch.bottom() * 2));
    EXPECT_GT(redness(edge), 60) << "red glow straddles the notch's lower edge";
    const QColor aside = image.pixelColor(int((notch.left() + 4) * 2), int(notch.bottom() * 2));
    EXPECT_LT(redness(aside), redness(edge)) << "brightest in the middle";

    // The list takes the pill's place: the glow is gone 0.4 s later.
    model->toggleMissedList();
    // Opening the list fades the beacon out: part way at 0.2 s, invisible by 0.4 s.
    const double opened = now();
    frame->advance(opened + 0.2);
    EXPECT_GT(beacon()->opacity(), 0);
    EXPECT_LT(beacon()->opacity(), 1);
    frame->advance(opened + 0.4);
    EXPECT_FALSE(beacon()->isVisible());
}

// The reviewers' picture of the beacon: the fixture's pill under a 200 × 32 notch, with the glow.
TEST(MissedRenderTool, BeaconFixtureShowsTheGlowUnderTheNotch)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("beacon.png"));
    // Runs the notch-render tool on a fixture scenario at time 2 and reads its output image.
    const ToolRun run = runBuiltTool(QStringLiteral("notch-render"),
                                     {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/render-missed-beacon.json")),
                                      QStringLiteral("--at"), QStringLiteral("2"), QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errorText().toStdString();
    const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
    // 960 × 320 pixels at scale 2. Pixel (480, 64) is the point (240, 32), the middle of the
    // notch's lower edge, and x = 300 is 10 points in from its left end.
    ASSERT_EQ(image.size(), QSize(960, 320));
    // The notch spans x 140 … 340 points, its lower edge at 32.
    EXPECT_GT(redness(image.pixelColor(480, 64)), 25) << "the glow's middle on the notch's lower edge";
    EXPECT_LT(redness(image.pixelColor(2 * 150, 64)), redness(image.pixelColor(480, 64))) << "fainter to the sides";
}

// The notch draws no frames while the pill simply stands on show: the dot, the sheen and the
// beacon used to draw the frame time of the last frame, so they stopped breathing once the
// beacon had faded in.
TEST_F(MissedViewsTest, PillAndBeaconBreatheWhileTheNotchDrawsNoFrames)
{
    NotchFrame *frame = rootView();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(pillShownAndSettled(frame));
    auto *dotTimeline = inRoot<MissedTimeline>(QStringLiteral("missedDotTimeline"));
    auto *sheenTimeline = inRoot<MissedTimeline>(QStringLiteral("missedSheenTimeline"));
    auto *beaconTimeline = inRoot<MissedTimeline>(QStringLiteral("missedBeaconTimeline"));
    auto *dot = inRoot<QQuickItem>(QStringLiteral("missedDot"));
    auto *glow = inRoot<QQuickItem>(QStringLiteral("beaconGlow"));
    ASSERT_TRUE(dotTimeline && sheenTimeline && beaconTimeline && dot && glow);
    // Once the pill stands settled, all three timelines tick at tickInterval.
    for (MissedTimeline *timeline : {dotTimeline, sheenTimeline, beaconTimeline})
        EXPECT_EQ(timeline->interval(), MissedTimeline::tickInterval) << qPrintable(timeline->objectName());

    // From the top of a breath, a quarter of one later: the wave at its middle.
    scheduler->advance(brightestAfter(now()) - now());
    // The frame time stays fixed from here on, so only the timelines can carry the breath forward.
    const double lastFrame = frame->time();
    const double before = dot->opacity();
    const double later = now() + 0.45;
    scheduler->advance(0.45 + 1e-6);
    EXPECT_EQ(frame->time(), lastFrame) << "no frame was drawn meanwhile";
    // Each timeline reaches this time by its own ticks; the dot, its glow and the beacon glow must
    // match the rules evaluated at that same time.
    for (MissedTimeline *timeline : {dotTimeline, sheenTimeline, beaconTimeline})
        EXPECT_NEAR(timeline->time(), later, 1e-5) << qPrintable(timeline->objectName());
    EXPECT_NEAR(dot->opacity(), MissedViewRules::dotFill(true, false, false, later), 1e-4);
    EXPECT_GT(std::abs(dot->opacity() - before), 0.05) << "a quarter breath later the dot has changed";
    EXPECT_NEAR(glow->opacity(), MissedViewRules::beaconPulse(false, later), 1e-4);
    EXPECT_NEAR(inRoot<QQuickItem>(QStringLiteral("missedDotGlow"))->opacity(),
                MissedViewRules::dotGlow(true, false, false, later), 1e-4);
}

TEST_F(MissedViewsTest, NothingTicksQuicklyWhereNothingBreathes)
{
    struct Case
    {
        const char *name;
        bool reduceMotion;
        bool beaconEnabled;
        double dotInterval;
        double sheenInterval;
        double beaconInterval;
    };
    const Case cases[] = {
        {"reduced motion: a still dot, the sheen and glow once an hour", true, true, 0, 3600, 3600},
        {"beacon switched off: no glow, no sheen, the dot still breathes", false, false, MissedTimeline::tickInterval, 0,
         0},
    };
    ScriptedSystemMotionSetting system;
    SystemMotionSetting::setShared(&system);
    for (const Case &c : cases) {
        system.setReduceMotion(c.reduceMotion);
        defaults->set(QStringLiteral("missedBeaconEnabled"), c.beaconEnabled);
        // For each case the list is emptied and saved, then a new root view is built and the pill
        // shown again, so the settings apply from the start.
        list->setItems({});
        list->save(true);
        NotchFrame *frame = rootView();
        ASSERT_TRUE(frame) << c.name;
        ASSERT_TRUE(pillShownAndSettled(frame)) << c.name;
        // The expected interval per timeline: 0 for none, 3600 for hourly, tickInterval while it
        // breathes.
        const struct
        {
            const char *name;
            double interval;
        } timelines[] = {{"missedDotTimeline", c.dotInterval},
                         {"missedSheenTimeline", c.sheenInterval},
                         {"missedBeaconTimeline", c.beaconInterval}};
        QList<double> times;
        for (const auto &t : timelines) {
            auto *timeline = inRoot<MissedTimeline>(QString::fromLatin1(t.name));
            ASSERT_TRUE(timeline) << c.name << t.name;
            EXPECT_EQ(timeline->interval(), t.interval) << c.name << ": " << t.name;
            times << timeline->time();
        }
        scheduler->advance(0.45 + 1e-6);
        // After 0.45 s only the timelines at tickInterval have moved; hourly and stopped ones keep
        // their time.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(inRoot<MissedTimeline>(QString::fromLatin1(timelines[i].name))->time() != times[i],
                      timelines[i].interval == MissedTimeline::tickInterval)
                << c.name << ": " << timelines[i].name << " ticks only while it breathes";
        auto *dot = inRoot<QQuickItem>(QStringLiteral("missedDot"));
        if (c.reduceMotion) {
            // Reduced motion leaves the dot opaque and the glow at 0.766, the value of
            // beaconPulse(true, 0.4) in the rules test.
            EXPECT_EQ(dot->opacity(), 1) << c.name;
            EXPECT_NEAR(inRoot<QQuickItem>(QStringLiteral("beaconGlow"))->opacity(), 0.766, 1e-9) << c.name;
        }
        if (!c.beaconEnabled) {
            EXPECT_FALSE(inRoot<QQuickItem>(QStringLiteral("missedBeacon"))->isVisible()) << c.name;
            EXPECT_FALSE(inRoot<QQuickItem>(QStringLiteral("missedSheen"))->isVisible()) << c.name;
        }
    }

    // The list card's footer dot stands still, with no timeline at all.
    system.setReduceMotion(false);
    // The list card's footer dot has a timeline that never ticks.
    seed(2);
    staged(QStringLiteral("MissedListCard"), missedListCard(), now());
    auto *footer = stage->item()->findChild<MissedTimeline *>(QStringLiteral("missedDotTimeline"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->interval(), 0);
}

TEST_F(MissedViewsTest, TicksEndWithTheirViews)
{
    seed(3);
    const int pending = scheduler->pendingCount();
    staged(QStringLiteral("MissedPillView"), missedPillCard(), now());
    // Staging the pill adds one scheduler entry shared by its timelines, and destroying the stage
    // removes it.
    EXPECT_EQ(scheduler->pendingCount(), pending + 1) << "the dot's tick and the sheen's, on one timer";
    stage.reset();
    EXPECT_EQ(scheduler->pendingCount(), pending) << "the card went: nothing of it is left scheduled";

    NotchFrame *frame = rootView();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(pillShownAndSettled(frame));
    // The root view's three timelines share one entry too, removed when the root view goes.
    const int withRoot = scheduler->pendingCount();
    root.reset();
    EXPECT_EQ(scheduler->pendingCount(), withRoot - 1) << "the dot's, the sheen's and the beacon's ticks end with the notch view";
}

// Used to go wrong: the views read the system's reduce-motion option once, when they were made,
// so turning it on while the pill stood on show left the dot breathing.
TEST_F(MissedViewsTest, TheSystemsReduceMotionOptionReachesViewsOnShow)
{
    ScriptedSystemMotionSetting system;
    SystemMotionSetting::setShared(&system);
    NotchFrame *frame = rootView();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(pillShownAndSettled(frame));
    auto *dot = inRoot<MissedTimeline>(QStringLiteral("missedDotTimeline"));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->interval(), MissedTimeline::tickInterval);

    // The reduce-motion change is read live: the dot stops at once, the beacon drops to hourly
    // ticks, and switching back restores breathing.
    system.setReduceMotion(true);
    EXPECT_EQ(dot->interval(), 0) << "the dot stands still at once";
    EXPECT_EQ(inRoot<MissedTimeline>(QStringLiteral("missedBeaconTimeline"))->interval(), 3600);
    system.setReduceMotion(false);
    EXPECT_EQ(dot->interval(), MissedTimeline::tickInterval) << "and breathes again";
}
