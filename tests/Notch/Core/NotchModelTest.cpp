/*
 * Tests NotchModel on its own, built by the fixture's make from a notch geometry and, optionally,
 * a missed list it takes over. Covered are a fresh model's defaults and diagnostic texts, and
 * which setters notify only on real change. The isAnimating cycle is checked too: wake starts it
 * and a scheduled stop task ends it 0.05 s after the last settle time. Further tests cover rest
 * notch sizes by geometry, stored setting and missed count, and the missed pill's start, bounce
 * and retraction. The rest cover drag and lock-stack rules, geometry and rest snaps, and reading
 * the model from QML. Time only moves through scheduler->advance.
 */
#include "NotchModelTesting.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

namespace {

using Kind = NotchNotification::Kind;
using Phase = NotchModel::Phase;

TEST_F(NotchModelTest, AFreshModelHasTheDocumentedDefaults)
{
    NotchModel &m = make(hardwareNotch());
    EXPECT_EQ(m.phase(), Phase::idle);
    EXPECT_FALSE(m.current());
    EXPECT_TRUE(m.queue.isEmpty());
    EXPECT_EQ(m.displayDuration(), 5.0);
    EXPECT_TRUE(m.hud()->volumeRing());
    EXPECT_EQ(m.hud()->focusName(), "");
    EXPECT_EQ(m.hud()->focusSymbol(), "moon.fill");
    EXPECT_EQ(m.replyState(), ReplyState::editing());
    EXPECT_EQ(m.replyMode(), ReplyMode::text);
    EXPECT_EQ(m.hud()->kind(), NotchHUD::Kind::volume);
    EXPECT_EQ(m.hud()->phase(), NotchHUD::Phase::hidden);
    EXPECT_EQ(m.hud()->generation(), 1);
    EXPECT_EQ(m.discardGeneration, 1);
    EXPECT_EQ(m.cardPace, 1.0);
    EXPECT_FALSE(m.cardCalm);
    EXPECT_EQ(m.geometry(), hardwareNotch());
    EXPECT_EQ(m.lastMissedCount, 0);

    // The springs rest on the rest geometry.
    const double t = now();
    // The springs start on the rest geometry: 183 by 31 for this notch, with both centres at 15.5,
    // half of 31.
    EXPECT_EQ(m.springs[NotchSpring::notchWidth].value(t), 183);
    EXPECT_EQ(m.springs[NotchSpring::notchHeight].value(t), 31);
    EXPECT_EQ(m.springs[NotchSpring::blobCenterX].value(t), 320);
    EXPECT_EQ(m.springs[NotchSpring::blobCenterY].value(t), 15.5);
    EXPECT_EQ(m.springs[NotchSpring::hudCenterY].value(t), 15.5);
    for (NotchSpring spring : {NotchSpring::blobWidth, NotchSpring::blobHeight, NotchSpring::blobRadius})
        EXPECT_EQ(m.springs[spring].value(t), 0) << "spring " << int(spring);
    EXPECT_EQ(m.springs[NotchSpring::contentScale].value(t), 0.94);
    // Every spring starts settled with a 0.4 s response (omega 2π/0.4) and damping 1.
    for (const Spring &spring : m.springs) {
        EXPECT_FALSE(spring.isMoving(t));
        EXPECT_EQ(spring.omega, 2 * M_PI / 0.4);
        EXPECT_EQ(spring.zeta, 1);
    }
}

TEST_F(NotchModelTest, AFreshModelIsAnimatingUntilItsStopTaskRuns)
{
    NotchModel &m = make(hardwareNotch());
    QSignalSpy animating(&m, &NotchModel::isAnimatingChanged);
    EXPECT_TRUE(m.isAnimating());
    // A fresh model is settled at once, so its stop task is due at 0.05. At 0.049 it is still
    // animating, at 0.051 it has stopped, and the spy counts that single change.
    scheduler->advance(0.049);
    EXPECT_TRUE(m.isAnimating());
    scheduler->advance(0.002);
    EXPECT_FALSE(m.isAnimating());
    EXPECT_EQ(animating.count(), 1);
}

TEST_F(NotchModelTest, DiagnosticTextsOfAFreshModel)
{
    const struct
    {
        const char *name;
        NotchGeometry geometry;
    } cases[] = {{"hardware notch", hardwareNotch()}, {"drawn notch", drawnNotch()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NotchModel &m = make(c.geometry);
        // The summary and the first line of debugDescription match except for the prefix, and both
        // are the same for either geometry.
        EXPECT_EQ(m.stateSummary(), "fase idle, card: nessuna, fila: vuota, rimanente 0.0 s");
        EXPECT_EQ(m.debugDescription(),
                  "Notch: fase idle, card: nessuna, fila: vuota, rimanente 0.0 s\n"
                  "  tipo card - · molle in moto true (ferme tra 0.0 s) · orbita false · HUD hidden · "
                  "scambio live false · hover card false notch false · bloccato false · perse 0 · dietro false");
    }
}

TEST_F(NotchModelTest, TheSummaryNamesTheCardAndTheQueue)
{
    NotchModel &m = make(hardwareNotch());
    NotchNotification placeholder = card(Kind::standard, QStringLiteral("WhatsApp"));
    // A placeholder card carries pendingKey and pendingCount. As the current card it shows its
    // count (×3); in the queue it shows without one.
    placeholder.pendingKey = QStringLiteral("net.whatsapp.whatsapp");
    placeholder.pendingCount = 3;
    m.setCurrent(placeholder);
    m.setPhase(Phase::dropping);
    // Remaining time prints with one decimal, so 4.25 appears as 4.2.
    m.remaining = 4.25;
    m.queue = {card(Kind::standard, QStringLiteral("Mail")), placeholder, card(Kind::media, QStringLiteral("Spotify"))};
    EXPECT_EQ(m.stateSummary().toStdString(),
              "fase dropping, card: in arrivo WhatsApp ×3, fila: Mail, in arrivo WhatsApp, Spotify, rimanente 4.2 s");

    m.setCurrent(card(Kind::device, QStringLiteral("Bluetooth")));
    // An infinite remaining time prints as inf.
    m.remaining = std::numeric_limits<double>::infinity();
    m.queue.clear();
    // With awakeUntil 2.34 s ahead, the time until the springs stop prints as 2.3 s.
    m.awakeUntil = now() + 2.34;
    m.setIsOrbiting(true);
    m.setBehind(card(Kind::standard));
    EXPECT_EQ(m.debugDescription().toStdString(),
              "Notch: fase dropping, card: Bluetooth, fila: vuota, rimanente inf s\n"
              "  tipo card device · molle in moto true (ferme tra 2.3 s) · orbita true · HUD hidden · "
              "scambio live false · hover card false notch false · bloccato false · perse 0 · dietro true");
}

TEST_F(NotchModelTest, ObserversHearOnlyRealChanges)
{
    NotchModel &m = make(hardwareNotch());
    QSignalSpy hovering(&m, &NotchModel::isHoveringCardChanged);
    QSignalSpy geometry(&m, &NotchModel::geometryChanged);
    QSignalSpy current(&m, &NotchModel::currentChanged);
    QSignalSpy duration(&m, &NotchModel::displayDurationChanged);
    QSignalSpy replying(&m, &NotchModel::replyingIDChanged);
    QSignalSpy reply(&m, &NotchModel::replyStateChanged);
    QSignalSpy centre(&m, &NotchModel::lockCardCenterYChanged);
    QSignalSpy desk(&m, &NotchModel::deskStackChanged);

    // Each setter below is called with equal values in a row and must notify only when the value
    // differs. Repeats count once. An equal geometry and a duration equal to the default 5.0 count
    // zero. The reply state changes twice because its text changes. The centre changes twice: once
    // to 120, once to no value.
    m.setIsHoveringCard(true);
    m.setIsHoveringCard(true);
    m.setGeometry(hardwareNotch());
    m.setDisplayDuration(5.0);
    m.setDisplayDuration(8.0);
    m.setDisplayDuration(8.0);
    const QUuid id = QUuid::createUuid();
    m.setReplyingID(id);
    m.setReplyingID(id);
    m.storeReplyState(ReplyState::failed(QStringLiteral("Nessuna rete")));
    m.storeReplyState(ReplyState::failed(QStringLiteral("Nessuna rete")));
    m.storeReplyState(ReplyState::failed(QStringLiteral("Riprova")));
    m.setLockCardCenterY(120.0);
    m.setLockCardCenterY(120.0);
    m.setLockCardCenterY(std::nullopt);

    // Cards and stacks always notify.
    const NotchNotification c = card(Kind::standard);
    m.setCurrent(c);
    m.setCurrent(c);
    m.setDeskStack({});
    m.setDeskStack({});

    EXPECT_EQ(hovering.count(), 1);
    EXPECT_EQ(geometry.count(), 0);
    EXPECT_EQ(duration.count(), 1);
    EXPECT_EQ(replying.count(), 1);
    EXPECT_EQ(reply.count(), 2);
    EXPECT_EQ(centre.count(), 2);
    EXPECT_EQ(current.count(), 2);
    EXPECT_EQ(desk.count(), 2);
}

TEST_F(NotchModelTest, TwoWakesChangeIsAnimatingOnceAndCallOnWakeTwice)
{
    NotchModel &m = make(hardwareNotch());
    // One second lets the fresh model's own stop task run, so the test starts from a stopped
    // model.
    scheduler->advance(1);
    ASSERT_FALSE(m.isAnimating());
    int wakes = 0;
    m.onWake = [&] { ++wakes; };
    QSignalSpy animating(&m, &NotchModel::isAnimatingChanged);

    m.setSpring(NotchSpring::blobWidth, 380, 0.4, 0.75);
    m.wake();
    // Remembered so that the test can tell which settle time ends the animation.
    const double firstEnd = m.springs[NotchSpring::blobWidth].settleTime;
    scheduler->advance(0.2);
    m.setSpring(NotchSpring::blobHeight, 84, 0.4, 0.75);
    m.wake();
    // The animation has to last until the later of the two springs settles.
    const double secondEnd = std::max(firstEnd, m.springs[NotchSpring::blobHeight].settleTime);

    // onWake runs on each wake, but isAnimating only flips once, because the second wake finds it
    // already true.
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(animating.count(), 1);
    EXPECT_TRUE(m.isAnimating());
    // Only the second stop task ends the animation, 0.05 s after the last settle time.
    scheduler->advance(secondEnd - now() + 0.049);
    EXPECT_TRUE(m.isAnimating());
    scheduler->advance(0.002);
    EXPECT_FALSE(m.isAnimating());
    EXPECT_EQ(animating.count(), 2);
}

TEST_F(NotchModelTest, AWakeWithEverythingSettledStopsAgainShortlyAfter)
{
    NotchModel &m = make(hardwareNotch());
    scheduler->advance(1);
    QSignalSpy animating(&m, &NotchModel::isAnimatingChanged);
    m.wake();
    EXPECT_TRUE(m.isAnimating());
    // The stop never happens inside the wake itself.
    scheduler->advance(0);
    EXPECT_FALSE(m.isAnimating());
    EXPECT_EQ(animating.count(), 2);

    // With awakeUntil ahead the animation runs until 0.05 s past it.
    m.awakeUntil = now() + 0.5;
    m.wake();
    scheduler->advance(0.549);
    EXPECT_TRUE(m.isAnimating());
    scheduler->advance(0.002);
    EXPECT_FALSE(m.isAnimating());
}

TEST_F(NotchModelTest, AStopTaskOfADestroyedModelDoesNothing)
{
    make(hardwareNotch());
    // The model is destroyed while its stop task is still scheduled.
    model.reset();
    scheduler->advance(1);
    // Running that task after the model is gone leaves nothing pending behind.
    EXPECT_EQ(scheduler->pendingCount(), 0);
}

TEST_F(NotchModelTest, RestSizeOfEachNotch)
{
    const struct
    {
        const char *name;
        NotchGeometry geometry;
        // An undefined value stands for the setting being absent from the stored defaults.
        QJsonValue fakeNotchAtRest;
        // How many cards the missed list holds when the model is built.
        int missed;
        QSizeF rest;
    } cases[] = {
        {"hardware notch", hardwareNotch(), QJsonValue(false), 0, {183, 31}},
        {"drawn notch hidden at rest", drawnNotch(), QJsonValue(false), 0, {120, -6}},
        {"drawn notch kept at rest", drawnNotch(), QJsonValue(true), 0, {200, 28.8}},
        {"drawn notch kept while missed", drawnNotch(), QJsonValue(false), 2, {200, 28.8}},
        {"a stored string counts as kept", drawnNotch(), QJsonValue(QStringLiteral("no")), 0, {200, 28.8}},
        {"absent counts as kept", drawnNotch(), QJsonValue(), 0, {200, 28.8}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An undefined value removes the key; any other value is stored under it.
        if (c.fakeNotchAtRest.isUndefined())
            defaults->remove(QStringLiteral("fakeNotchAtRest"));
        else
            defaults->set(QStringLiteral("fakeNotchAtRest"), c.fakeNotchAtRest);
        auto missed = std::make_unique<InMemoryMissedList>();
        for (int i = 0; i < c.missed; ++i)
            missed->record(card(Kind::standard));
        // The model takes over the list, already filled with c.missed cards.
        NotchModel &m = make(c.geometry, std::move(missed));
        EXPECT_DOUBLE_EQ(m.restNotchSize().width(), c.rest.width());
        EXPECT_DOUBLE_EQ(m.restNotchSize().height(), c.rest.height());
    }
}

TEST_F(NotchModelTest, AStoredMissedListStartsThePillOnce)
{
    auto missed = std::make_unique<InMemoryMissedList>();
    missed->record(card(Kind::standard));
    missed->record(card(Kind::standard));
    NotchModel &m = make(hardwareNotch(), std::move(missed));
    // The model reads the missed count of the list it is given at construction.
    EXPECT_EQ(m.lastMissedCount, 2);
    // The pill is queued and, the notch being idle, started at once.
    EXPECT_TRUE(m.queue.isEmpty());
    // The pill is queued and, the notch being idle, taken off the queue and started dropping at
    // once.
    EXPECT_EQ(m.phase(), Phase::dropping);
    // The current card is checked after the tasks due now have run.
    scheduler->advance(0);
    ASSERT_TRUE(m.current());
    EXPECT_EQ(m.current()->kind, Kind::missedPill);
    EXPECT_EQ(m.current()->title, "Notifiche perse");

    // A second make replaces the model; with the default empty list, no count is kept and nothing
    // drops.
    make(hardwareNotch());
    EXPECT_EQ(model->lastMissedCount, 0);
    EXPECT_TRUE(model->queue.isEmpty());
    EXPECT_EQ(model->phase(), Phase::idle);

    // A paused list shows no count, so nothing is queued.
    auto paused = std::make_unique<InMemoryMissedList>();
    paused->record(card(Kind::standard));
    // Paused, the list shows no count even with one entry, so the model queues no pill.
    paused->setPaused(true);
    make(hardwareNotch(), std::move(paused));
    EXPECT_EQ(model->lastMissedCount, 0);
    EXPECT_TRUE(model->queue.isEmpty());
    EXPECT_EQ(model->phase(), Phase::idle);
}

TEST_F(NotchModelTest, AChangeOfTheMissedListReachesTheModel)
{
    auto owned = std::make_unique<InMemoryMissedList>();
    // The raw pointer lets the test change the list after the model has taken ownership of it.
    InMemoryMissedList *missed = owned.get();
    NotchModel &m = make(hardwareNotch(), std::move(owned));

    // Recording an entry updates the count and sends the pill straight to dropping, since the
    // notch is idle.
    missed->record(card(Kind::standard));
    EXPECT_EQ(m.lastMissedCount, 1);
    EXPECT_EQ(m.phase(), Phase::dropping); // the pill is on its way
    EXPECT_TRUE(m.queue.isEmpty());

    // At most one pill: one already queued is not queued again.
    m.setPhase(Phase::idle);
    // A pill is already queued, so showMissedPill must not add a second one.
    m.queue = {missedPillCard()};
    m.showMissedPill();
    EXPECT_EQ(m.queue.size(), 1) << "one pill at most";

    // While the pill is shown a new entry resizes it and bounces it.
    m.queue.clear();
    show(missedPillCard());
    scheduler->advance(1);
    // A new entry while the pill is shown bounces it: height is kicked up, width down.
    missed->record(card(Kind::standard));
    EXPECT_EQ(m.lastMissedCount, 2);
    EXPECT_TRUE(m.springs[NotchSpring::blobHeight].isMoving(now()));
    EXPECT_GT(m.springs[NotchSpring::blobHeight].v0, 0);
    EXPECT_LT(m.springs[NotchSpring::blobWidth].v0, 0);

    // Emptied: queued pills go and a shown missed list retracts.
    m.queue = {missedPillCard()};
    show(missedListCard());
    m.remaining = 10;
    // Emptying the list drops queued pills and ends the shown list card's hold by setting
    // remaining to zero.
    missed->setEntries({});
    EXPECT_TRUE(m.queue.isEmpty());
    EXPECT_EQ(m.remaining, 0);
}

TEST_F(NotchModelTest, DragsOnlyPlainShownCardsOfDraggableKinds)
{
    NotchModel &m = make(hardwareNotch());
    // With no card shown, nothing can be dragged.
    EXPECT_FALSE(m.canDragCard());
    const struct
    {
        Kind kind;
        bool draggable;
    } kinds[] = {
        {Kind::standard, true},       {Kind::device, true},
        {Kind::battery, true},        {Kind::phone, true},
        {Kind::aiUsage, true},        {Kind::connection, true},
        {Kind::media, false},         {Kind::tray, false},
        {Kind::call, false},          {Kind::missed, false},
        {Kind::missedPill, false},    {Kind::meeting, false},
        {Kind::message, false},       {Kind::pomodoro, false},
        {Kind::pomodoroSetup, false}, {Kind::pomodoroCountdown, false},
    };
    for (const auto &k : kinds) {
        // show puts each kind up as the current, shown card before the check.
        show(card(k.kind));
        EXPECT_EQ(m.canDragCard(), k.draggable) << int(k.kind);
    }

    NotchNotification c = card(Kind::standard);
    show(c);
    m.setPhase(Phase::dropping);
    // Only the shown phase allows a drag; dropping does not.
    EXPECT_FALSE(m.canDragCard()) << "not shown";
    m.setPhase(Phase::shown);
    m.setReplyingID(c.id());
    EXPECT_FALSE(m.canDragCard()) << "replying";
    m.setReplyingID(std::nullopt);
    c.pendingKey = QStringLiteral("com.a");
    show(c);
    // A card with a pendingKey is a placeholder and cannot be dragged.
    EXPECT_FALSE(m.canDragCard()) << "placeholder";
}

TEST_F(NotchModelTest, TogglesTheLockStackOnlyInTheLockLayoutWithTwoItems)
{
    NotchModel &m = make(hardwareNotch());
    QSignalSpy expanded(&m, &NotchModel::lockStackExpandedChanged);
    // One item in the lock layout is too few to toggle.
    m.setLockStack({NotchLockStackItem{QUuid::createUuid(), card(Kind::standard)}});
    m.storeLockLayout(true);
    m.toggleLockStack();
    EXPECT_FALSE(m.lockStackExpanded()) << "one item";

    // Two items outside the lock layout also do not toggle.
    m.setLockStack({NotchLockStackItem{QUuid::createUuid(), card(Kind::standard)},
                    NotchLockStackItem{QUuid::createUuid(), card(Kind::standard)}});
    m.storeLockLayout(false);
    m.toggleLockStack();
    EXPECT_FALSE(m.lockStackExpanded()) << "lock layout off";

    m.storeLockLayout(true);
    m.toggleLockStack();
    EXPECT_TRUE(m.lockStackExpanded());
    m.toggleLockStack();
    EXPECT_FALSE(m.lockStackExpanded());
    // Only the two toggles that changed the state notified.
    EXPECT_EQ(expanded.count(), 2);
}

TEST_F(NotchModelTest, ANewGeometrySnapsTheSpringsToItsRest)
{
    NotchModel &m = make(hardwareNotch());
    scheduler->advance(1);
    m.setSpring(NotchSpring::notchWidth, 400, 0.5, 0.8);
    const Spring moving = m.springs[NotchSpring::notchWidth];
    // An equal geometry leaves a moving spring exactly as it was.
    m.setGeometry(hardwareNotch());
    EXPECT_EQ(m.springs[NotchSpring::notchWidth], moving) << "an equal geometry moves no spring";

    NotchGeometry sharper = hardwareNotch();
    sharper.backingScale = 3;
    m.hud()->show(NotchHUD::Kind::volume, 0.5, false, 0, 1.6);
    const int openGeneration = m.hud()->generation();
    // A different backingScale is a new geometry. It snaps the springs to rest and hides the open
    // HUD, which raises the HUD generation by one. It also raises discardGeneration from 1 to 2
    // and wakes the animation.
    m.setGeometry(sharper);
    EXPECT_FALSE(m.springs[NotchSpring::notchWidth].isMoving(now()));
    EXPECT_EQ(m.springs[NotchSpring::notchWidth].value(now()), 183);
    EXPECT_EQ(m.hud()->phase(), NotchHUD::Phase::hidden);
    EXPECT_EQ(m.hud()->generation(), openGeneration + 1);
    EXPECT_EQ(m.discardGeneration, 2);
    EXPECT_TRUE(m.isAnimating());
}

TEST_F(NotchModelTest, TheRestSnapClearsTheDiscardState)
{
    NotchModel &m = make(hardwareNotch());
    // Discard, vanish and orbit state are set by hand so the snap can be seen clearing them.
    m.discardArmedAt = now();
    m.discardRingDone = true;
    m.vanishRequested = true;
    m.setSpring(NotchSpring::cardOffsetY, 40, 0.3, 0.7);
    m.springs[NotchSpring::hudLevel].snap(0.6, now());
    m.springs[NotchSpring::backProgress].snap(1, now());
    m.setIsOrbiting(true);
    m.snapToRest();
    EXPECT_FALSE(m.discardArmedAt);
    EXPECT_FALSE(m.discardRingDone);
    EXPECT_FALSE(m.vanishRequested);
    EXPECT_FALSE(m.isOrbiting());
    for (NotchSpring spring : {NotchSpring::cardOffsetY, NotchSpring::discardSqueeze, NotchSpring::discardPoof})
        EXPECT_EQ(m.springs[spring].value(now()), 0);
    // Springs outside the rest table keep their values.
    EXPECT_EQ(m.springs[NotchSpring::hudLevel].value(now()), 0.6);
    EXPECT_EQ(m.springs[NotchSpring::backProgress].value(now()), 1);
}

TEST_F(NotchModelTest, QmlReadsTheModelAndItsRenderState)
{
    NotchModel &m = make(hardwareNotch());
    show(card(Kind::standard, QStringLiteral("Mail")));
    QQmlEngine engine;
    // QML reaches the model through the context property named notch.
    engine.rootContext()->setContextProperty(QStringLiteral("notch"), &m);
    QQmlComponent component(&engine);
    // The component reads the model's phase, card, geometry, render state, HUD and helper calls
    // through QML bindings, so a failed binding shows up as a wrong property below.
    component.setData("import QtQuick\nimport Quillanthor\nQtObject {\n"
                      "  property int phase: notch.phase\n"
                      "  property bool shownPhase: notch.phase === NotchModel.Phase.shown\n"
                      "  property string app: notch.current.appName\n"
                      "  property bool noBehind: !notch.hasBehind\n"
                      "  property real notchWidth: notch.geometry.notchSize.width\n"
                      "  property real blobCentreY: notch.renderState(0).blobRect.y\n"
                      "  property real scale: notch.renderState(0).contentScale\n"
                      "  property int drops: notch.renderState(0).drops.length\n"
                      "  property string symbol: notch.hud.focusSymbol\n"
                      "  property size cardSize: notch.cardSize(notch.current)\n"
                      "  property bool replying: notch.isReplying()\n"
                      "  property real corner: notch.cardCornerRadius(104, 104)\n"
                      "}",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("phase").toInt(), int(Phase::shown));
    EXPECT_TRUE(object->property("shownPhase").toBool());
    EXPECT_EQ(object->property("app").toString(), "Mail");
    EXPECT_TRUE(object->property("noBehind").toBool());
    // The geometry's notch size is read here, which is 185, not the 183 the rest springs use.
    EXPECT_EQ(object->property("notchWidth").toDouble(), 185);
    EXPECT_DOUBLE_EQ(object->property("scale").toDouble(), 0.94);
    EXPECT_EQ(object->property("drops").toInt(), 3);
    EXPECT_EQ(object->property("symbol").toString(), "moon.fill");
    EXPECT_EQ(object->property("cardSize").toSizeF(), QSizeF(380, 84));
    EXPECT_FALSE(object->property("replying").toBool());
    // For a 104 by 104 card the corner radius is 52, half of the side.
    EXPECT_EQ(object->property("corner").toDouble(), 52);

    // The binding on notch.hud.focusSymbol updates on the change without the object being created
    // again.
    m.hud()->showFocus(QString(), QStringLiteral("bed.double.fill"), true);
    EXPECT_EQ(object->property("symbol").toString(), "bed.double.fill");
}

} // namespace
