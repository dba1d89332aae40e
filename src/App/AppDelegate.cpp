/*
 * Runs the application's launch sequence: finishLaunching wires the controller's right-click and
 * settings hooks, then startIfReady either starts the notch and greets, or hands over to
 * onboarding, whose completion calls start again. Once the notch starts, coroutine tasks sleep on
 * the scheduler and then post the update card, open the settings window and show the
 * full-disk-access hint. Each task holds a QPointer to the controller and checks it after its
 * sleep. A null scheduler or defaults in the services falls back to the shared instance.
 */
#include "App/AppDelegate.h"

#include "App/Greeting.h"
#include "Settings/LaunchAtLogin.h"
#include "App/MenuBarItem.h"
#include "App/OnboardingPresenter.h"
#include "App/PowerOffSource.h"
#include "App/SettingsWindowOpener.h"
#include "App/ShellCards.h"
#include "App/UpdateChecking.h"
#include "Controller/NotchController.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcAppDelegate, "quillanthor.app.launch", QtWarningMsg)

namespace {
constexpr double kUpdateCardDelay = 1.2;
constexpr double kSettingsWindowDelay = 2.0;
constexpr double kFullDiskAccessHintDelay = 0.8;
constexpr double kOnboardingDelay = 0.8;
} // namespace

AppDelegate::AppDelegate(NotchController &controller, AppDelegateServices services, QObject *parent)
    : QObject(parent), m_controller(controller), m_services(std::move(services))
{
}

AppDelegate::~AppDelegate()
{
    // The controller outlives the delegate, so the hooks set in finishLaunching are cleared here.
    m_controller.onNotchRightClick = nullptr;
    m_controller.showSettingsWindow = nullptr;
}

Scheduler &AppDelegate::scheduler() const
{
    return m_services.scheduler ? *m_services.scheduler : Scheduler::shared();
}

Defaults &AppDelegate::defaults() const
{
    return m_services.defaults ? *m_services.defaults : Defaults::shared();
}

bool AppDelegate::setupDone() const
{
    return defaults().boolSwitch(Onboarding::completedKey, false);
}

void AppDelegate::finishLaunching()
{
    // Repeated calls do nothing, so the hooks and the power-off observer are installed once.
    if (m_launched)
        return;
    m_launched = true;
    if (m_services.makeMenuBarItem)
        m_menuBarItem = m_services.makeMenuBarItem(m_controller);

    QPointer<AppDelegate> self(this);
    m_controller.onNotchRightClick = [self](NotchPanel *panel, const QRectF &notchRect) {
        if (self && self->m_menuBarItem)
            self->m_menuBarItem->toggleAtNotch(panel, notchRect);
    };
    m_controller.showSettingsWindow = [self](std::optional<SettingsSection> section) {
        if (self && self->m_services.settings)
            self->m_services.settings->show(section);
    };
    // Web pages here run in Qt WebEngine, which has no tracking prevention to switch off.

    startIfReady();

    if (m_services.powerOff) {
        // A power-off notice sets the static skipGoodbye, so a later quit gets its answer at once.
        m_services.powerOff->onWillPowerOff = [] { skipGoodbye = true; };
        m_services.powerOff->start();
    }
}

void AppDelegate::startIfReady()
{
    start();
    // On the onboarding path there is no greeting, and onCompleted calls start() directly, so no
    // greeting follows the first setup either.
    if (!m_started)
        return;
    QPointer<NotchController> controller(&m_controller);
    Scheduler &clock = scheduler();
    // The wait is counted from launch when that is known: launchedAt 10.0, delay 0.6 and uptime
    // 10.4 give 0.2 s; a launch long past gives 0.
    const double wait = m_services.launchedAt
        ? std::max(0.0, *m_services.launchedAt + Greeting::greetingDelay - clock.uptime())
        : Greeting::greetingDelay;
    // The coroutine lambda has no captures and takes everything as parameters, because it outlives
    // this call; its Task is not kept.
    [](QPointer<NotchController> controller, Scheduler &clock, double wait,
       std::function<void(std::function<void()>)> afterFirstFrame) -> Task {
        // An interrupted sleep counts as a finished one: the greeting still drops.
        co_await sleepFor(wait, controller.data(), clock);
        if (!controller)
            co_return;
        // clock is captured by reference, so the scheduler must outlive a greeting deferred by
        // afterFirstFrame.
        auto greet = [controller, &clock] {
            if (controller)
                controller->model()->post(greetingNotification(greetingTitle(clock.now()), Greeting::greetingHold));
        };
        if (afterFirstFrame)
            afterFirstFrame(std::move(greet));
        else
            greet();
    }(controller, clock, wait, m_services.afterFirstFrame);
}

void AppDelegate::start()
{
    if (m_started)
        return;
    if (setupDone()) {
        startNotch();
        return;
    }
    showOnboardingLater();
}

void AppDelegate::startNotch()
{
    // Set first, so a re-entrant start() does nothing.
    m_started = true;
    m_controller.start();
    m_controller.wirePomodoro();
    // Each time the notch comes to rest, what its cards and the start took is given back.
    m_heapTrimmer = std::make_unique<HeapTrimmer>(scheduler());
    NotchModel *model = m_controller.model();
    // Trims only on a change into the idle phase; the trimmer is the connection's context, so the
    // connection ends with the trimmer.
    connect(model, &NotchModel::phaseChanged, m_heapTrimmer.get(), [model, trimmer = m_heapTrimmer.get()] {
        if (model->phase() == NotchModel::Phase::idle)
            trimmer->settled();
    });
    if (m_services.loginItem)
        m_services.loginItem->configureOnce();
    wireUpdates();

    QPointer<NotchController> controller(&m_controller);
    Scheduler &clock = scheduler();
    // The update-installed card is posted only when an update was just installed, 1.2 s after
    // start.
    if (m_services.updates && m_services.updates->consumeJustUpdated()) {
        [](QPointer<NotchController> controller, Scheduler &clock) -> Task {
            co_await sleepFor(kUpdateCardDelay, controller.data(), clock);
            if (controller)
                controller->model()->post(ShellCards::updateInstalled());
        }(controller, clock);
    }
    // The settings window is made 2 s after start; the full-disk-access hint comes 0.8 s after
    // start.
    if (SettingsWindowOpener *settings = m_services.settings) {
        [](QPointer<NotchController> controller, Scheduler &clock, SettingsWindowOpener *settings) -> Task {
            co_await sleepFor(kSettingsWindowDelay, controller.data(), clock);
            if (controller)
                settings->ensureWindow();
        }(controller, clock, settings);
    }
    [](QPointer<NotchController> controller, Scheduler &clock) -> Task {
        co_await sleepFor(kFullDiskAccessHintDelay, controller.data(), clock);
        if (controller)
            controller->showFullDiskAccessHint();
    }(controller, clock);
}

void AppDelegate::wireUpdates()
{
    UpdateChecking *updates = m_services.updates;
    if (!updates)
        return;
    QPointer<NotchController> controller(&m_controller);
    updates->onUpdateAvailable = [controller](const NotchNotification &card) {
        if (controller)
            controller->model()->post(card);
    };
    // The running build is the newest: announcements of older releases left in the missed list go.
    updates->onUpToDate = [controller] {
        if (controller)
            controller->model()->missed().removeUpdateNotices();
    };
    updates->start();
}

void AppDelegate::showOnboardingLater()
{
    OnboardingPresenter *onboarding = m_services.onboarding;
    if (!onboarding) {
        qCWarning(lcAppDelegate) << "setup is not complete and there is no onboarding to show";
        return;
    }
    QPointer<AppDelegate> self(this);
    // Completion re-enters start(); if the completed flag is still unset, onboarding is scheduled
    // again.
    onboarding->onCompleted = [self] {
        if (self)
            self->start();
    };
    QPointer<NotchController> controller(&m_controller);
    Defaults *store = &defaults();
    [](QPointer<NotchController> controller, Scheduler &clock, OnboardingPresenter *onboarding,
       Defaults *store) -> Task {
        co_await sleepFor(kOnboardingDelay, controller.data(), clock);
        // The flag is read again after the delay, so a setup finished in the meantime shows no
        // onboarding.
        if (controller && !store->boolSwitch(Onboarding::completedKey, false))
            onboarding->show(*controller, false);
    }(controller, scheduler(), onboarding, store);
}
