/*
 * Turns focus-timer events into notch card changes and scroll input into draft minutes. install
 * captures the model and the timer through QPointer, so each callback, and the delayed completion
 * coroutine after its waits, can check that they still exist. The coroutine is used only when the
 * countdown card is showing at the moment of finish. scroll reads Scroll values built by
 * Scroll::of and moves the draft with setDraftLive while a trackpad slides, and with setDraftSnap
 * when the gesture ends or on each wheel step.
 */
#include "Pomodoro/PomodoroNotchWiring.h"

#include "Notch/Core/NotchModel.h"
#include "Pomodoro/PomodoroCards.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Task.h"

#include <QPointer>
#include <QWheelEvent>
#include <cmath>

namespace PomodoroNotchWiring {

namespace {

using WiringKind = NotchNotification::Kind;

// The two waits total 1.45 s: the tap comes as the tomato lands, and the completed card follows
// once the burst is over. The sleep results are ignored; the pointer and phase checks after each
// wait decide what runs.
Task completedAfterCountdown(QPointer<NotchModel> model, QPointer<PomodoroTimer> timer, Scheduler &clock,
                             std::function<void()> endTap)
{
    const bool landed = co_await sleepFor(endTapDelay, model.data(), clock);
    (void)landed;
    // The model went away during the first wait, so neither the tap nor the card happens.
    if (!model)
        co_return;
    if (endTap)
        endTap();
    const bool burst = co_await sleepFor(completedDelay, model.data(), clock);
    (void)burst;
    // A session started meanwhile has its own card.
    if (model && timer && timer->state().phase == PomodoroTimer::State::Phase::idle)
        model->showPomodoroCard(PomodoroCards::pomodoro(true));
}

} // namespace

// clock is a raw pointer kept by onFinish, so the scheduler must outlive any finish that can still
// fire.
void install(PomodoroTimer &timer, NotchModel &model, Scheduler &scheduler, std::function<void()> endTap)
{
    QPointer<NotchModel> weakModel(&model);
    QPointer<PomodoroTimer> weakTimer(&timer);
    Scheduler *clock = &scheduler;
    timer.onStart = [weakModel] {
        if (weakModel)
            weakModel->showPomodoroCard(PomodoroCards::pomodoro(false));
    };
    timer.onCountdown = [weakModel] {
        if (weakModel)
            weakModel->showPomodoroCountdown();
    };
    // When the countdown card is current, the completed card is delayed so the countdown's ending
    // can play; otherwise it replaces the current card at once.
    timer.onFinish = [weakModel, weakTimer, clock, endTap] {
        if (!weakModel)
            return;
        const std::optional<NotchNotification> &current = weakModel->current();
        if (current && current->kind == WiringKind::pomodoroCountdown)
            completedAfterCountdown(weakModel, weakTimer, *clock, endTap);
        else
            weakModel->showPomodoroCard(PomodoroCards::pomodoro(true));
    };
    timer.onStop = [weakModel] {
        if (weakModel)
            weakModel->dismissPomodoroCards();
    };
}

// Loading the draft before showing the setup card makes the card open on the last stored length.
void open(PomodoroTimer &timer, NotchModel &model)
{
    if (timer.state().phase == PomodoroTimer::State::Phase::idle) {
        timer.loadDraft();
        model.showPomodoroCard(PomodoroCards::pomodoroSetup());
    } else {
        model.showPomodoroCard(PomodoroCards::pomodoro(false));
    }
}

Scroll Scroll::of(const QWheelEvent &event)
{
    Scroll s;
    // Momentum and end events count as precise even when their pixel delta is zero, so they take
    // the trackpad branch of scroll.
    s.momentum = event.phase() == Qt::ScrollMomentum;
    // Qt ends both the gesture and its momentum with one ScrollEnd.
    s.ended = event.phase() == Qt::ScrollEnd;
    s.precise = !event.pixelDelta().isNull() || s.momentum || s.ended;
    const QPointF delta = s.precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta());
    s.dx = delta.x();
    s.dy = delta.y();
    return s;
}

// Only the shown setup card under the pointer takes scrolls; anything else returns false so the
// event can go elsewhere.
bool scroll(PomodoroTimer &timer, NotchModel &model, const Scroll &event)
{
    const std::optional<NotchNotification> &current = model.current();
    if (model.phase() != NotchModel::Phase::shown || !current || current->kind != WiringKind::pomodoroSetup
        || !model.isHoveringCard())
        return false;

    if (event.precise) {
        // Minutes change by −dx / 9: a horizontal slide of −18 points adds 2 minutes live. When it
        // ends, the value snaps to a whole minute.
        if (std::abs(event.dx) > std::abs(event.dy) || event.momentum)
            timer.setDraftLive(timer.draft() - event.dx / scrollPointsPerMinute);
        if (event.ended)
            timer.setDraftSnap();
        return true; // vertical trackpad scrolling over the card is swallowed
    }

    // A wheel uses its larger axis, with ties going to dy. Any non-zero step moves the draft by
    // exactly one minute, and a positive step shortens it.
    const double delta = std::abs(event.dx) > std::abs(event.dy) ? event.dx : event.dy;
    if (delta == 0)
        return true;
    timer.setDraftSnap(delta > 0 ? timer.draft() - 1 : timer.draft() + 1);
    return true;
}

} // namespace PomodoroNotchWiring
