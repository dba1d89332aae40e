/*
 * Tests the notch's view layer in two ways. First, NotchFrame's pure schedule and placement
 * functions are checked against tables. Then a fixture builds the QML NotchRootView over a
 * NotchModel that runs on the virtual-time scheduler, and checks what the view shows. Each fixture
 * test puts a card up, advances the scheduler so the springs settle, and calls frame->refresh() to
 * pull the model's state into the frame. It then finds QML items by objectName, or renders the
 * root to an image and samples pixels. FrameLog captures the frame's debug category so the order
 * of logged motion and rest can be compared.
 */
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/NotificationCardLayout.h"
#include "Notch/Views/PendingMorphLayout.h"
#include "Notch/Views/ViewSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <functional>

using Kind = NotchNotification::Kind;
using Phase = NotchModel::Phase;
using HUDPhase = NotchHUD::Phase;
using HUDKind = NotchHUD::Kind;

namespace {

// Geometry of a display with a physical cutout: a 185×32 notch inside a 480×160 panel at backing
// scale 2. The panel size is the one render() draws and the idle test expects from
// frame->panelSize().
NotchGeometry hardwareNotch()
{
    NotchGeometry g;
    g.notchSize = QSizeF(185, 32);
    g.hasHardwareNotch = true;
    g.panelSize = QSizeF(480, 160);
    g.backingScale = 2;
    return g;
}

// Builds a notification with a fixed app, title, body and symbol icon, sets its kind, and lets
// fill change any other field. Several tests compare the title text a view shows against the title
// set here.
NotchNotification card(Kind kind = Kind::standard, std::function<void(NotchNotification &)> fill = {})
{
    NotchNotification n(QStringLiteral("WhatsApp"), QStringLiteral("Anna Rossi"),
                        QStringLiteral("Ci vediamo alle otto?"),
                        NotchNotification::Icon::symbol(QStringLiteral("message.fill"), QColor(37, 211, 102)));
    n.kind = kind;
    if (fill)
        fill(n);
    return n;
}

} // namespace

TEST(NotchFrame, FrameSchedule)
{
    struct Case
    {
        const char *name;
        NotchFrame::ScheduleInputs in;
        bool needs;
        bool slow;
    };
    // Starts from a default ScheduleInputs and applies one lambda, so each case lists only the
    // fields it changes from idle.
    auto in = [](std::function<void(NotchFrame::ScheduleInputs &)> f) {
        NotchFrame::ScheduleInputs i;
        f(i);
        return i;
    };
    // As the table states: spring motion, an orbit, an opening HUD, an open unlock HUD while
    // unlocked, and a live swap each need every frame. A media or meeting card held in the shown
    // phase needs slow frames. The same media card still dropping, or a standard card held, is
    // slow but needs none. An unlock HUD open on the lock screen needs none and is not slow.
    const Case cases[] = {
        {"idle: paused", in([](auto &) {}), false, true},
        {"springs moving", in([](auto &i) { i.isAnimating = true; }), true, false},
        {"placeholder orbit", in([](auto &i) { i.isOrbiting = true; }), true, false},
        {"HUD opening", in([](auto &i) { i.hudPhase = HUDPhase::opening; }), true, false},
        {"unlock glyph parked on the lock screen", in([](auto &i) {
             i.isLocked = true;
             i.hudKind = HUDKind::unlock;
             i.hudPhase = HUDPhase::open;
         }),
         false, false},
        {"unlock HUD open while unlocked", in([](auto &i) {
             i.hudKind = HUDKind::unlock;
             i.hudPhase = HUDPhase::open;
         }),
         true, false},
        {"media card held: four a second", in([](auto &i) {
             i.phase = Phase::shown;
             i.currentKind = Kind::media;
         }),
         true, true},
        {"meeting card held", in([](auto &i) {
             i.phase = Phase::shown;
             i.currentKind = Kind::meeting;
         }),
         true, true},
        {"media card with a HUD over it: every frame", in([](auto &i) {
             i.phase = Phase::shown;
             i.currentKind = Kind::media;
             i.hudPhase = HUDPhase::open;
         }),
         true, false},
        {"media card still dropping", in([](auto &i) {
             i.phase = Phase::dropping;
             i.currentKind = Kind::media;
         }),
         false, true},
        {"standard card held", in([](auto &i) {
             i.phase = Phase::shown;
             i.currentKind = Kind::standard;
         }),
         false, true},
        {"live swap", in([](auto &i) { i.liveSwap = true; }), true, false},
    };
    for (const Case &c : cases) {
        const NotchFrame::Schedule s = NotchFrame::schedule(c.in);
        EXPECT_EQ(s.needsFrames, c.needs) << c.name;
        EXPECT_EQ(s.slow, c.slow) << c.name;
    }
}

TEST(NotchFrame, CardPlacement)
{
    const QRectF blob(50, 50, 380, 84);
    struct Case
    {
        const char *name;
        NotchNotification n;
        bool replying;
        double content;
        QRectF blob;
        double edge;
        bool top;
        QRectF clip;
        double radius;
    };
    IncomingCall ask;
    ask.ask = AIAskInfo();
    // Media case: a 380×150 blob at (50,50) with edge 1.5 grows the clip by 1.5 on each side, to
    // (48.5, 48.5, 383, 153), and the radius by the same amount, 28 + 1.5 = 29.5. The zero-size
    // blob at (240,20) gets a 1×1 clip centred on that point, with radius 0.
    const Case cases[] = {
        {"standard card fits: centred", card(), false, 84, blob, 0, false, blob, 28},
        {"standard card shorter than its blob hangs from the top", card(), false, 70, blob, 0, true, blob, 28},
        {"standard card being answered hangs from the top", card(), true, 84, blob, 0, true, blob, 28},
        {"media overhangs by 1.5 pt", card(Kind::media), false, 150, QRectF(50, 50, 380, 150), 1.5, false,
         QRectF(48.5, 48.5, 383, 153), 29.5},
        {"agent question hangs from the top", card(Kind::call, [&](auto &n) { n.call = ask; }), false, 132, blob, 0,
         true, blob, 28},
        {"phone call centred", card(Kind::call, [](auto &n) { n.call = IncomingCall(); }), false, 84, blob, 0, false,
         blob, 28},
        {"device card never hangs", card(Kind::device), false, 10, blob, 0, false, blob, 28},
        {"blob of zero size", card(), false, 84, QRectF(240, 20, 0, 0), 0, false, QRectF(239.5, 19.5, 1, 1), 0},
        {"small bubble", card(), false, 84, QRectF(213, 13, 54, 54), 0, false, QRectF(213, 13, 54, 54), 27},
    };
    for (const Case &c : cases) {
        // Derives the corner radius passed in as 28 capped at half the blob's shorter side. For
        // example, 380×84 gives min(28, 42) = 28. The ternaries still give 28 for every 380-wide
        // blob, 27 for the 54×54 bubble and 0 for the empty blob.
        const double radius = c.blob.width() == 380 && c.blob.height() == 150
            ? 28
            : std::min(28.0, std::min(c.blob.width(), c.blob.height()) / 2);
        const NotchFrame::Placement p = NotchFrame::place(c.n, c.replying, c.content, c.blob,
                                                          c.blob.isEmpty() ? 0 : (c.blob.height() == 54 ? 27 : radius));
        EXPECT_EQ(p.edge, c.edge) << c.name;
        EXPECT_EQ(p.top, c.top) << c.name;
        EXPECT_EQ(p.clip, c.clip) << c.name;
        EXPECT_DOUBLE_EQ(p.radius, c.radius) << c.name;
    }
}

TEST(NotchFrame, ClipShapeTurnsIntoACapsuleAtHalfTheBlob)
{
    // The clip's NotchCardShape relaxes to arcs as its radius nears half the blob's shorter side
    // (plus the edge a media card overhangs by).
    const NotchFrame::Placement plain = NotchFrame::place(card(), false, 84, QRectF(50, 50, 380, 84), 28);
    // half is half the blob's shorter side plus the overhang. The plain 84-high blob gives 84 / 2
    // = 42. The 150-high media blob gives 150 / 2 + 1.5 = 76.5. The 54×54 bubble gives 27, which
    // equals its radius.
    EXPECT_DOUBLE_EQ(plain.half, 42);
    const NotchFrame::Placement media = NotchFrame::place(card(Kind::media), false, 150, QRectF(50, 50, 380, 150), 28);
    EXPECT_DOUBLE_EQ(media.half, 76.5);
    const NotchFrame::Placement bubble = NotchFrame::place(card(), false, 84, QRectF(213, 13, 54, 54), 27);
    EXPECT_DOUBLE_EQ(bubble.radius, bubble.half) << "a round bubble is a circle";
}

// The fixture creates a fresh model and a NotchRootView with live set to false for each test. It
// exposes the root's NotchFrame so tests can refresh it and read its derived state.
class NotchRootViewTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        model = std::make_unique<NotchModel>(hardwareNotch(), nullptr, *scheduler);
        // The qrc:/ import path lets the inline "import Quillanthor" resolve the module from
        // resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nNotchRootView { live: false }",
                          QUrl(QStringLiteral("qrc:/test/Root.qml")));
        // The unique_ptr takes ownership of the created item. If creation failed, the next
        // assertion stops SetUp and prints the component's errors.
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(model.get())));
        // frame is read only after the model is assigned. The fixture holds it as a raw pointer it
        // does not own.
        frame = root->property("frame").value<NotchFrame *>();
        ASSERT_TRUE(frame);
    }
    void TearDown() override
    {
        // The root is reset before the model, so the view is gone before the model it reads is
        // destroyed.
        root.reset();
        model.reset();
        VirtualTimeTest::TearDown();
    }

    // Puts n on screen at rest without running the card's drop lifecycle. It sets the card and the
    // shown phase, then retargets the card springs.
    void show(const NotchNotification &n)
    {
        model->setCurrent(n);
        model->setPhase(Phase::shown);
        model->retargetCardSprings();
        // What the card's drop does to its content (the lifecycle's part): fade and scale in.
        model->setSpring(NotchSpring::contentOpacity, 1, 0.3, 1);
        model->setSpring(NotchSpring::contentScale, 1, 0.3, 1);
        // Waking the model and advancing 3 s of virtual time lets every spring settle. refresh()
        // then copies the settled state into the frame that the checks read.
        model->wake();
        scheduler->advance(3);
        frame->refresh();
    }

    QImage render(const QString &file)
    {
        // Sizes the root to the panel and renders at scale 1, so image pixels match scene points.
        // ARGB32 lets pixelColor return straight RGBA. A copy is saved under the build directory's
        // renders folder.
        root->setSize(QSizeF(480, 160));
        QImage image = ViewSnapshot::render(root.get(), QSize(480, 160), 1).convertToFormat(QImage::Format_ARGB32);
        const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
        QDir().mkpath(out);
        image.save(out + QLatin1Char('/') + file);
        return image;
    }

    QQmlEngine engine;
    std::unique_ptr<NotchModel> model;
    std::unique_ptr<QQuickItem> root;
    NotchFrame *frame = nullptr;
};

TEST_F(NotchRootViewTest, IdleNotchIsPausedAndShowsOnlyTheSilhouette)
{
    // The y = 10 sample lies inside the 32-high notch; y = 80 lies in the empty panel below it.
    scheduler->advance(3); // the construction's rest snap settles
    frame->refresh();
    EXPECT_FALSE(model->isAnimating());
    EXPECT_FALSE(frame->needsFrames());
    EXPECT_FALSE(frame->hasCard());
    auto *group = root->findChild<QQuickItem *>(QStringLiteral("cardClip"));
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(frame->panelSize(), QSizeF(480, 160));
    EXPECT_DOUBLE_EQ(frame->edgeWidth(), 0.375);

    const QImage image = render(QStringLiteral("root-idle.png"));
    const QRectF notch = frame->renderState().notchRect;
    EXPECT_EQ(image.pixelColor(int(notch.center().x()), 10), QColor(0, 0, 0, 255)) << "the notch is black";
    EXPECT_EQ(image.pixelColor(int(notch.center().x()), 80).alpha(), 0) << "nothing below it";
}

TEST_F(NotchRootViewTest, ShownCardSitsOnTheBlob)
{
    show(card());
    ASSERT_TRUE(frame->hasCard());
    const QRectF blob = frame->renderState().blobRect;
    EXPECT_NEAR(blob.width(), 380, 0.5);
    EXPECT_NEAR(blob.height(), 84, 0.5);
    // For a standard card the placement adds no overhang, so the clip equals the blob exactly.
    EXPECT_EQ(frame->cardClip(), blob);
    auto *clip = root->findChild<QQuickItem *>(QStringLiteral("cardClip"));
    ASSERT_TRUE(clip && clip->isVisible());
    // Maps the QML clip item's own bounds into the scene, to check that the item sits exactly on
    // the frame's blob rectangle.
    EXPECT_EQ(clip->mapRectToScene(QRectF(0, 0, clip->width(), clip->height())), blob);
    auto *loader = root->findChild<QObject *>(QStringLiteral("frontCard"));
    ASSERT_TRUE(loader);
    auto *cardView = loader->property("item").value<QObject *>();
    ASSERT_TRUE(cardView);
    EXPECT_EQ(cardView->objectName(), QStringLiteral("notificationCard"));
    auto *title = cardView->findChild<QObject *>(QStringLiteral("cardTitle"));
    ASSERT_TRUE(title) << "the standard card is drawn by the notification card";
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Anna Rossi"));

    const QImage image = render(QStringLiteral("root-card.png"));
    EXPECT_EQ(image.pixelColor(int(blob.left() + 5), int(blob.center().y())), QColor(0, 0, 0, 255)) << "card blob";
    EXPECT_EQ(image.pixelColor(int(blob.left()) - 4, int(blob.center().y())).alpha(), 0) << "beside the card";
    // Averages a 60×14 patch where the title is drawn, converted to grayscale and scaled to one
    // pixel. A lightness above 20 means light text was painted over the black card.
    const QColor titlePixels = image.copy(QRect(int(blob.left()) + 72, int(blob.top()) + 35, 60, 14))
                                   .convertToFormat(QImage::Format_Grayscale8)
                                   .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .pixelColor(0, 0);
    EXPECT_GT(titlePixels.lightness(), 20) << "the title's white text is drawn on the card";
}

namespace {

// The frame log's lines while it lives.
class FrameLog
{
public:
    // Clears lines kept from earlier logs and turns on debug output for the frame's category. It
    // then installs a handler that keeps only that category's messages, saving the previous
    // handler so the destructor can restore it and reset the filter rules.
    FrameLog()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("quillanthor.notch.frame.debug=true"));
        // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture.
        // That is why the lines live in static storage behind lines().
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (QByteArray(context.category) == "quillanthor.notch.frame")
                lines() << text;
        });
    }
    ~FrameLog()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList &lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// A test that clicks the card waits for its rest on screen: told from the frames shown, and only
// once a frame that was evaluated still has surely been swapped.
TEST_F(NotchRootViewTest, TheCardsMoveAndItsRestOnScreenAreLogged)
{
    show(card());
    FrameLog log;
    // The card shown by show() is already at rest, so the first shown frame logs only the "first"
    // line.
    frame->frameShown();
    EXPECT_EQ(FrameLog::lines(), QStringList{QStringLiteral("frame first WhatsApp")}) << "a card at rest";

    FrameLog::lines().clear();
    model->setSpring(NotchSpring::blobHeight, 140, 0.4, 1);
    model->wake();
    // 0.1 s into the new blobHeight spring the card is still moving. Two shown frames log "card
    // moves" a single time.
    scheduler->advance(0.1);
    frame->refresh();
    frame->frameShown();
    frame->frameShown();
    EXPECT_EQ(FrameLog::lines(), QStringList{QStringLiteral("frame card moves")});

    // After the spring settles, the first shown frame may still be one evaluated while the card
    // moved. Rest is logged only on the second, with a rectangle whose height reads 140, and never
    // again.
    scheduler->advance(3);
    frame->refresh();
    frame->frameShown();
    EXPECT_EQ(FrameLog::lines().size(), 1) << "the swap told may still be of a frame that moved";
    frame->frameShown();
    ASSERT_EQ(FrameLog::lines().size(), 2);
    EXPECT_TRUE(FrameLog::lines().last().startsWith(QStringLiteral("frame card at rest QRectF(")))
        << FrameLog::lines().last().toStdString();
    EXPECT_TRUE(FrameLog::lines().last().contains(QStringLiteral("x140")));
    frame->frameShown();
    EXPECT_EQ(FrameLog::lines().size(), 2) << "told once";
}

TEST_F(NotchRootViewTest, MediaCardHeldRedrawsFourTimesASecond)
{
    show(card(Kind::media));
    EXPECT_TRUE(frame->needsFrames());
    EXPECT_TRUE(frame->slowFrames());
    // A minimum interval of 0.25 s is four redraws a second.
    EXPECT_DOUBLE_EQ(frame->minimumInterval(), 0.25);
}

TEST_F(NotchRootViewTest, ObservedChangesRedrawWhilePaused)
{
    // With springs settled the frame is paused. Advancing 1 s and then changing an observed model
    // property must still bring the frame's time forward by that 1 s.
    scheduler->advance(3);
    frame->refresh();
    const double before = frame->time();
    scheduler->advance(1);
    model->setIsHoveringNotch(true);
    EXPECT_DOUBLE_EQ(frame->time(), before + 1);
}

TEST_F(NotchRootViewTest, PostedPlaceholderIsDrawnAsTheMorphCard)
{
    // A pendingKey and pendingCount mark this card as a placeholder. Once posted and 0.8 s later,
    // it is drawn by the morph view at progress 0, in a card 54 wide.
    NotchNotification placeholder = card(Kind::standard, [](auto &n) {
        n.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        n.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
        n.pendingCount = 1;
    });
    model->post(placeholder);
    scheduler->advance(0.8);
    frame->refresh();
    ASSERT_TRUE(frame->hasCard());
    auto *loader = root->findChild<QObject *>(QStringLiteral("frontCard"));
    ASSERT_TRUE(loader);
    auto *view = loader->property("item").value<QObject *>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("pendingMorphCard"));
    auto *layout = view->property("layout").value<PendingMorphLayout *>();
    ASSERT_TRUE(layout) << "the morph card got its layout through the contract";
    EXPECT_EQ(layout->progress(), 0);
    EXPECT_NEAR(frame->cardSize().width(), 54, 1e-9);
    render(QStringLiteral("root-pending.png"));
}

// The group loads each view with the contract's values: a change of card within one view reaches
// the same view (the badge appears on the card already shown); a change of view brings a new view
// with a layout of its own kind.
TEST_F(NotchRootViewTest, FrontCardFollowsTheCardThroughTheContract)
{
    NotchNotification first = card();
    show(first);
    auto *loader = root->findChild<QObject *>(QStringLiteral("frontCard"));
    ASSERT_TRUE(loader);
    auto *view = loader->property("item").value<QQuickItem *>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("notificationCard"));
    EXPECT_TRUE(view->property("layout").value<NotificationCardLayout *>());
    auto *badge = view->findChild<QQuickItem *>(QStringLiteral("stackBadge"));
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisible());

    // A copy with only stackCount changed, set without show(). The loader must keep the same item
    // and show the badge on it.
    NotchNotification folded = first;
    folded.stackCount = 3;
    model->setCurrent(folded);
    frame->refresh();
    EXPECT_EQ(loader->property("item").value<QQuickItem *>(), view) << "the same view, updated in place";
    EXPECT_EQ(view->property("card").value<NotchNotification>().stackCount, 3);
    EXPECT_TRUE(badge->isVisible());

    // A message card with updateCelebration selects a different view, so the loader builds a new
    // item.
    show(card(Kind::message, [](NotchNotification &n) { n.updateCelebration = true; }));
    auto *celebration = loader->property("item").value<QQuickItem *>();
    ASSERT_TRUE(celebration);
    EXPECT_EQ(celebration->objectName(), QStringLiteral("updateCelebrationCard")) << "another view, another item";

    // Going back to a standard card brings a notificationCard again, titled from the new card.
    show(card());
    view = loader->property("item").value<QQuickItem *>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("notificationCard"));
    EXPECT_EQ(view->findChild<QObject *>(QStringLiteral("cardTitle"))->property("text").toString(),
              QStringLiteral("Anna Rossi"));
}

// The live tabs' media tab names the player of the track on show, whichever it is; with no
// player or no track, the default player.
TEST_F(NotchRootViewTest, TheLiveTabsMediaTabNamesThePlayerOfTheTrackOnShow)
{
    auto *pill = root->findChild<QQuickItem *>(QStringLiteral("liveTabsPill"));
    ASSERT_TRUE(pill);
    // With nothing assigned to the root's spotify property, the pill falls back to a default
    // bundle ID.
    EXPECT_EQ(pill->property("mediaBundleID").toString(), QStringLiteral("com.spotify.client")) << "no player";

    // The now-playing model as QML sees it: a `source` that tells its changes.
    QQmlComponent component(&engine);
    component.setData("import QtQml\nQtObject { property string source: \"mpv\" }", QUrl());
    std::unique_ptr<QObject> player(component.create());
    ASSERT_TRUE(player) << component.errorString().toStdString();
    // Assigning the object makes the pill follow its source. Later changes to that property reach
    // the pill without any refresh call.
    root->setProperty("spotify", QVariant::fromValue(player.get()));
    EXPECT_EQ(pill->property("mediaBundleID").toString(), QStringLiteral("mpv"));

    player->setProperty("source", QStringLiteral("org.videolan.VLC"));
    EXPECT_EQ(pill->property("mediaBundleID").toString(), QStringLiteral("org.videolan.VLC")) << "a new track";
    player->setProperty("source", QString());
    EXPECT_EQ(pill->property("mediaBundleID").toString(), QStringLiteral("com.spotify.client")) << "no track";
    // Clears the property so the root no longer refers to the player when player is destroyed at
    // the end of the test.
    root->setProperty("spotify", QVariant());
}

// The layers back to front: leaving card, desk column, missed glow, blob, HUD, front card. Used to
// go wrong: the glow lay over the blob, tinting the black notch red where it meets the pill.
TEST_F(NotchRootViewTest, TheMissedGlowLiesUnderTheBlackNotch)
{
    // Records a missed card before showing the missed pill.
    model->missed().record(card());
    show(card(Kind::missedPill));
    scheduler->advance(1); // the glow has faded in
    frame->refresh();
    auto *beacon = root->findChild<QQuickItem *>(QStringLiteral("missedBeacon"));
    auto *blob = root->findChild<QQuickItem *>(QStringLiteral("notchBlob"));
    ASSERT_TRUE(beacon && blob);
    ASSERT_TRUE(beacon->isVisible()) << "the glow is on while the pill shows";
    // The glow and the blob are siblings under the same parent. A lower child index is drawn
    // first, so it lies underneath.
    const QList<QQuickItem *> layers = blob->parentItem()->childItems();
    EXPECT_LT(layers.indexOf(beacon), layers.indexOf(blob));

    const QImage image = render(QStringLiteral("root-missed-glow.png"));
    const QRectF notch = frame->renderState().notchRect;
    // Samples 2, 4 and 6 px above the notch's lower edge, where the glow meets the pill. Each must
    // be pure opaque black.
    for (int dy : {2, 4, 6}) {
        const QColor inside = image.pixelColor(int(notch.center().x()), int(notch.bottom()) - dy);
        EXPECT_EQ(inside, QColor(0, 0, 0, 255)) << dy << " px above the notch's lower edge";
    }
}
