#include "CardFlowTesting.h"
#include "Notch/Core/HoverDrops.h"

#include <cmath>
#include <numbers>

namespace {

class PointerTest : public CardFlowTest
{
protected:
    // A card shown and settled, with the pointer over it.
    NotchModel &hovering(NotchNotification c)
    {
        NotchModel &m = start(false);
        m.post(c);
        runTo(2);
        EXPECT_EQ(m.phase(), Phase::shown);
        const QRectF frame = cardFrame();
        m.setHover(true, false, frame.center());
        runTo(3);
        return m;
    }

    QRectF cardFrame() const { return model->renderState(now()).blobRect; }
    double highlightAim() const { return model->springs[NotchSpring::tovrinAmount].target; }
    const Spring &spring(NotchSpring which) const { return model->springs[which]; }
};

} // namespace

// Leaving a highlighted card through its right edge splashes three droplets side by side along
// that edge, 0.06 s apart.
TEST_F(PointerTest, LeavingAHighlightedCardSplashesThreeDroplets)
{
    NotchModel &m = hovering(appCard("com.mail", "Mail", "Anna"));
    EXPECT_DOUBLE_EQ(highlightAim(), 1.0);
    const QRectF frame = cardFrame();
    const QPointF exit(frame.right() + 6, frame.center().y());
    const double t = now();
    m.setHover(false, false, exit);
    ASSERT_EQ(m.hoverDrops.size(), 3);
    const double offsets[] = {-15, 3, 19};
    const double reaches[] = {15, 23, 18};
    const double sizes[] = {6, 8, 5.5};
    for (int i = 0; i < 3; ++i) {
        const NotchHoverDrop &d = m.hoverDrops[i];
        EXPECT_NEAR(d.born, t + 0.06 * i, 1e-9);
        EXPECT_EQ(d.normal, QPointF(1, 0));
        EXPECT_NEAR(d.origin.x(), frame.right(), 1e-9);
        EXPECT_NEAR(d.origin.y(), exit.y() + offsets[i], 1e-9);
        EXPECT_EQ(d.reach, reaches[i]);
        EXPECT_EQ(d.size, sizes[i]);
    }
    EXPECT_DOUBLE_EQ(highlightAim(), 0) << "the highlight fades once the pointer is off the card";
    EXPECT_GE(m.awakeUntil, t + 1.1);
}

// Media, tray, missed and Pomodoro cards, reduced motion and the lock layout: no highlight and
// no droplets.
TEST_F(PointerTest, CardsWithoutHoverEffects)
{
    struct Row
    {
        const char *name;
        Kind kind;
        bool reduced;
        bool lockLayout;
    };
    const Row rows[] = {
        {"media", Kind::media, false, false},         {"tray", Kind::tray, false, false},
        {"missed list", Kind::missed, false, false},  {"missed pill", Kind::missedPill, false, false},
        {"pomodoro", Kind::pomodoro, false, false},   {"reduced motion", Kind::standard, true, false},
        {"lock layout", Kind::standard, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NotchModel &m = start(false);
        MotionPreference::setReduced(row.reduced);
        show(card(row.kind));
        m.storeLockLayout(row.lockLayout);
        m.springs[NotchSpring::blobWidth].snap(380, now());
        m.springs[NotchSpring::blobHeight].snap(84, now());
        const QRectF frame = cardFrame();
        m.setHover(true, false, frame.center());
        if (!row.reduced)
            EXPECT_DOUBLE_EQ(highlightAim(), 0);
        m.setHover(false, false, QPointF(frame.right() + 5, frame.center().y()));
        EXPECT_TRUE(m.hoverDrops.isEmpty());
        MotionPreference::setReduced(false);
        model.reset();
    }
}

// The droplets' geometry: the nearest side wins (ties to left, right, top), frames of 20 pt or
// less spawn nothing, and the dead are pruned only at a spawn.
TEST(HoverDrops, GeometryRules)
{
    const QRectF card(100, 50, 200, 100);
    // Halfway between left and right, nearer to them than to top and bottom: the left side.
    const QRectF tall(100, 0, 40, 300);
    const QList<NotchHoverDrop> left = HoverDrops::spawn(tall, HoverDrops::edgeReaches, 120, 150, 0);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].normal, QPointF(-1, 0));
    EXPECT_EQ(left[0].origin, QPointF(100, 150));
    // Nearer to the bottom.
    const QList<NotchHoverDrop> bottom = HoverDrops::spawn(card, HoverDrops::edgeReaches, 200, 145, 0);
    EXPECT_EQ(bottom[0].normal, QPointF(0, 1));
    EXPECT_EQ(bottom[0].origin, QPointF(200, 150));
    // Outside a corner: the normal points from the corner to the pointer.
    const QList<NotchHoverDrop> corner = HoverDrops::spawn(card, HoverDrops::edgeReaches, 303, 154, 0);
    EXPECT_NEAR(corner[0].normal.x(), 0.6, 1e-9);
    EXPECT_NEAR(corner[0].normal.y(), 0.8, 1e-9);
    // Droplets spread along an edge stay on the card.
    const QList<NotchHoverDrop> spread = HoverDrops::spawn(card, HoverDrops::exitReaches, 310, 55, 0);
    EXPECT_EQ(spread[0].origin, QPointF(300, 50)) << "-15 pt along the edge, clamped into the card";
    EXPECT_EQ(spread[2].origin, QPointF(300, 74));

    EXPECT_TRUE(HoverDrops::spawn(QRectF(0, 0, 20, 100), HoverDrops::exitReaches, 30, 50, 0).isEmpty());
    EXPECT_TRUE(HoverDrops::nearEdge(card, 105, 100));
    EXPECT_FALSE(HoverDrops::nearEdge(card, 111, 100));
    EXPECT_FALSE(HoverDrops::nearEdge(card, 95, 100));

    QList<NotchHoverDrop> drops = {{0.0, {}, {}, 1, 1}, {0.5, {}, {}, 2, 2}, {1.0, {}, {}, 3, 3}};
    HoverDrops::prune(drops, 1.1);
    ASSERT_EQ(drops.size(), 2);
    EXPECT_EQ(drops[0].reach, 2);
}

// Skimming along the inside of the edge sheds at most one droplet per 0.6 s and per 14 pt.
TEST_F(PointerTest, SkimmingTheEdgeShedsFewDroplets)
{
    NotchModel &m = hovering(appCard("com.mail", "Mail", "Anna"));
    const QRectF frame = cardFrame();
    const double y = frame.bottom() - 4;
    m.setHover(true, false, QPointF(frame.left() + 60, y));
    EXPECT_EQ(m.hoverDrops.size(), 1);
    scheduler->advance(0.3);
    m.setHover(true, false, QPointF(frame.left() + 120, y));
    EXPECT_EQ(m.hoverDrops.size(), 1) << "too soon";
    scheduler->advance(0.4);
    m.setHover(true, false, QPointF(frame.left() + 130, y));
    EXPECT_EQ(m.hoverDrops.size(), 2);
    scheduler->advance(0.7);
    m.setHover(true, false, QPointF(frame.left() + 140, y));
    EXPECT_EQ(m.hoverDrops.size(), 2) << "too close";
    m.setHover(true, false, QPointF(frame.center()));
    EXPECT_EQ(m.hoverDrops.size(), 2) << "away from the edge";
}

// Join events and, outside the lock layout, cards that answer inline take a weaker highlight.
TEST_F(PointerTest, HighlightStrengthByCard)
{
    NotchNotification join = appCard("com.microsoft.teams", "Teams", "Riunione");
    join.join =
        MeetingJoin{QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/x")), MeetingJoin::Service::teams};
    NotchNotification chat = appCard("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    chat.reply = ReplyTarget{};
    struct Row
    {
        const char *name;
        NotchNotification card;
        double strength;
    };
    const Row rows[] = {
        {"plain", appCard("com.mail", "Mail", "Anna"), 1.0}, {"join event", join, 0.6}, {"chat", chat, 0.6}};
    for (const Row &row : rows) {
        hovering(row.card);
        EXPECT_DOUBLE_EQ(highlightAim(), row.strength) << row.name;
        model.reset();
        events.clear();
    }
}

// A faded highlight reappears under the pointer; a visible one glides after it.
TEST_F(PointerTest, TheHighlightSnapsInThenFollows)
{
    NotchModel &m = hovering(appCard("com.mail", "Mail", "Anna"));
    const QRectF frame = cardFrame();
    EXPECT_DOUBLE_EQ(spring(NotchSpring::tovrinX).value(now()), frame.center().x()) << "snapped on entry";
    m.setHover(true, false, frame.center() + QPointF(40, 0));
    EXPECT_DOUBLE_EQ(spring(NotchSpring::tovrinX).target, frame.center().x() + 40);
    EXPECT_TRUE(spring(NotchSpring::tovrinX).isMoving(now()));
    m.setHover(true, false, std::nullopt);
    EXPECT_DOUBLE_EQ(highlightAim(), 0) << "no pointer position: the highlight fades";
}

// The pull stretches the idle notch from its hovered size, never 18 pt or more, and does nothing
// while a card or a HUD is up.
TEST_F(PointerTest, PullAndRelease)
{
    NotchModel &m = start(false);
    const QSizeF closed = m.closedSize();
    m.pull(0);
    EXPECT_TRUE(m.isPulling);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchWidth).target, closed.width() + 24);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchHeight).target, closed.height() + 4);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchHeight).omega, 2 * std::numbers::pi / 0.16);
    m.pull(1000);
    const double stretch = spring(NotchSpring::notchHeight).target - closed.height() - 4;
    EXPECT_GT(stretch, 17.9);
    EXPECT_LT(stretch, 18);
    EXPECT_NEAR(spring(NotchSpring::notchWidth).target, closed.width() + 24 - 0.6 * stretch, 1e-9);

    // Released away from the notch: to the rest size, wobbling.
    m.endPull();
    EXPECT_FALSE(m.isPulling);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchWidth).target, m.restNotchSize().width());
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchWidth).zeta, 0.5);
    // Released over it: to the hovered size.
    m.setHover(false, true, std::nullopt);
    m.pull(10);
    m.endPull();
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchWidth).target, closed.width() + 24);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchHeight).target, closed.height() + 4);

    m.hud()->show(NotchHUD::Kind::volume, 0.5, false, 1, 1.6);
    const Spring before = spring(NotchSpring::notchHeight);
    m.pull(20);
    EXPECT_FALSE(m.isPulling);
    EXPECT_EQ(spring(NotchSpring::notchHeight), before);
    m.endPull();
    EXPECT_EQ(spring(NotchSpring::notchHeight), before);
}

// On a drawn notch with nothing missed and the fake notch off, the rest is hidden above the edge.
TEST_F(PointerTest, ReleasedDrawnNotchGoesBackAboveTheEdge)
{
    defaults->set(QStringLiteral("fakeNotchAtRest"), false);
    NotchModel &m = start(false, drawnNotch());
    m.pull(30);
    m.endPull();
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchWidth).target, 200 * 0.6);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchHeight).target, -6);
}

TEST_F(PointerTest, OnlyTheTrayCardBounces)
{
    NotchModel &m = start(false);
    show(card(Kind::standard));
    const NotchSprings before = m.springs;
    m.bounce();
    EXPECT_EQ(m.springs, before);
    show(card(Kind::tray));
    m.bounce();
    EXPECT_NEAR(spring(NotchSpring::blobHeight).velocity(now()), 120, 1e-9);
    EXPECT_NEAR(spring(NotchSpring::blobWidth).velocity(now()), -70, 1e-9);
}

// Settling ends every motion where it was heading and stops the frames, but a shown placeholder
// keeps orbiting.
TEST_F(PointerTest, SettleSpringsEndsEveryMotion)
{
    NotchModel &m = start(false);
    NotchNotification placeholder = card(Kind::standard);
    placeholder.pendingKey = QStringLiteral("com.mail");
    show(placeholder);
    m.setIsOrbiting(true);
    m.setSpring(NotchSpring::blobWidth, 300, 0.5, 0.6);
    int woke = 0;
    m.onWake = [&woke] { ++woke; };
    m.settleSprings();
    EXPECT_DOUBLE_EQ(spring(NotchSpring::blobWidth).value(now()), 300);
    EXPECT_FALSE(spring(NotchSpring::blobWidth).isMoving(now()));
    EXPECT_FALSE(m.isAnimating());
    EXPECT_TRUE(m.isOrbiting());
    EXPECT_EQ(woke, 1);
    show(card(Kind::standard));
    m.settleSprings();
    EXPECT_FALSE(m.isOrbiting());
}

// An equal geometry moves nothing; a new backing scale alone snaps the springs to rest.
TEST_F(PointerTest, GeometryChangesSnapToRest)
{
    NotchModel &m = start(false);
    m.setSpring(NotchSpring::notchWidth, 250, 0.5, 0.8);
    const NotchSprings moving = m.springs;
    m.setGeometry(hardwareNotch());
    EXPECT_EQ(m.springs, moving);
    NotchGeometry sharper = hardwareNotch();
    sharper.backingScale = 3;
    m.setGeometry(sharper);
    EXPECT_FALSE(spring(NotchSpring::notchWidth).isMoving(now()));
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchWidth).value(now()), m.restNotchSize().width());
}

TEST_F(PointerTest, IntroMarksRetargetOnlyTheirCard)
{
    NotchModel &m = start(false);
    NotchNotification media = card(Kind::media);
    show(media);
    const QUuid other = QUuid::createUuid();
    int changes = 0;
    QObject::connect(&m, &NotchModel::mediaIntroDoneIDChanged, &m, [&changes] { ++changes; });
    m.markMediaIntroDone(other);
    m.markMediaIntroDone(other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.mediaIntroDoneID(), other);
    m.markAIIntroDone(media.id());
    EXPECT_EQ(m.aiIntroDoneID(), media.id());
    EXPECT_DOUBLE_EQ(spring(NotchSpring::blobWidth).target, m.cardSize(media).width());
}
