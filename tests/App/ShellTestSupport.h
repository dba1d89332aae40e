/*
 * Builds an AppDelegate over the controller tests' controller, with recording and scripted
 * services, on virtual time. A test may call startAt first and must set withMenuBar,
 * launchedBefore and afterFirstFrame before makeDelegate, which reads them once. makeDelegate
 * takes t0 from the scheduler, and every time kept here (cards shown, termination requests,
 * advanceTo targets) counts seconds from t0.
 */
#pragma once

#include "App/AppDelegate.h"
#include "App/Greeting.h"
#include "Settings/LaunchAtLogin.h"
#include "Settings/LoginItemService.h"
#include "App/MenuBarItem.h"
#include "App/OnboardingPresenter.h"
#include "App/PowerOffSource.h"
#include "App/SettingsWindowOpener.h"
#include "App/ShellCards.h"
#include "App/StatusItem.h"
#include "App/UpdateChecking.h"
#include "Controller/ControllerTestSupport.h"
#include "Controller/NotchPanel.h"
#include "Notch/Core/CardFactories.h"
#include "Platform/ActivationPolicy.h"

#include <QDateTime>
#include <QTimeZone>

// The application delegate over the controller of the controller tests, on virtual time that
// starts at a chosen local time, with recording services. Every card that becomes the current
// card is noted with the moment it did (seconds since the fixture's start).
class ShellTest : public ControllerTest
{
protected:
    struct Shown
    {
        double at;
        NotchNotification card;
    };

    void SetUp() override
    {
        ControllerTest::SetUp();
        // skipGoodbye is reset at the start and end of every test, so one test's setting never
        // reaches the next.
        skipGoodbye = false;
    }

    void TearDown() override
    {
        // The delegate is released first, then the login item it was given, and only then the base
        // teardown.
        delegate.reset();
        loginItem.reset();
        skipGoodbye = false;
        ControllerTest::TearDown();
    }

    // Restarts virtual time at `hour`:`minute` local time today.
    void startAt(int hour, int minute)
    {
        // The day is fixed so only the hour and minute vary. The new scheduler becomes the shared
        // one, so startAt belongs before makeDelegate, which reads `scheduler` for t0.
        const QDateTime local(QDate(2026, 3, 2), QTime(hour, minute), QTimeZone::systemTimeZone());
        scheduler = std::make_unique<VirtualScheduler>(Date::fromDateTime(local));
        Scheduler::setShared(scheduler.get());
    }

    void setSetupDone(bool done) { defaults->set(Onboarding::completedKey, done); }

    AppDelegate &makeDelegate()
    {
        // Reuses the controller if the test already made one.
        NotchController &c = controller ? *controller : make();
        t0 = scheduler->uptime();
        // Records only changes that leave a current card; a change to no card adds nothing.
        QObject::connect(c.model(), &NotchModel::currentChanged, c.model(), [this] {
            if (const std::optional<NotchNotification> &card = controller->model()->current())
                shown.append({scheduler->uptime() - t0, *card});
        });
        auto service = std::make_unique<ScriptedLoginItemService>();
        loginService = service.get();
        // loginService keeps a raw pointer to the service that LaunchAtLogin now owns.
        loginItem = std::make_unique<LaunchAtLogin>(std::move(service), defaults.get());

        AppDelegateServices services;
        services.scheduler = scheduler.get();
        services.defaults = defaults.get();
        services.onboarding = &onboarding;
        services.updates = &updates;
        services.settings = &settings;
        services.loginItem = loginItem.get();
        services.powerOff = &powerOff;
        // Termination is recorded rather than performed, so tests can check when the delegate
        // asked to quit.
        services.terminate = [this] { terminatedAt << scheduler->uptime() - t0; };
        if (launchedBefore)
            services.launchedAt = t0 - *launchedBefore;
        services.afterFirstFrame = afterFirstFrame;
        if (withMenuBar) {
            // The factory runs only when the delegate asks for its menu bar item, so statusItem
            // and popoverHost stay null until then.
            services.makeMenuBarItem = [this](NotchController &notch) {
                auto status = std::make_unique<RecordingStatusItem>();
                statusItem = status.get();
                auto host = std::make_unique<RecordingPopoverHost>();
                popoverHost = host.get();
                return std::make_unique<MenuBarItem>(notch, std::move(status), std::move(host), scheduler.get());
            };
        }
        delegate = std::make_unique<AppDelegate>(c, std::move(services));
        return *delegate;
    }

    // Moves virtual time to `seconds` after the fixture's start.
    void advanceTo(double seconds) { scheduler->advance(t0 + seconds - scheduler->uptime()); }

    // The cards shown or waiting now.
    QList<NotchNotification> cardsNow()
    {
        // The current card comes first, then the queue in its order.
        QList<NotchNotification> cards;
        if (model().current())
            cards << *model().current();
        cards << model().queue;
        return cards;
    }

    bool hasCardTitled(const QString &title)
    {
        for (const NotchNotification &card : cardsNow()) {
            if (card.title == title)
                return true;
        }
        return false;
    }

    double t0 = 0;
    bool withMenuBar = false;
    // How long before the delegate's making the process was launched; unset: not known.
    std::optional<double> launchedBefore;
    std::function<void(std::function<void()>)> afterFirstFrame;
    QList<Shown> shown;
    QList<double> terminatedAt;
    RecordingOnboarding onboarding;
    ScriptedUpdateChecker updates;
    RecordingSettingsWindow settings;
    ManualPowerOffSource powerOff;
    ScriptedLoginItemService *loginService = nullptr;
    std::unique_ptr<LaunchAtLogin> loginItem;
    RecordingStatusItem *statusItem = nullptr;
    RecordingPopoverHost *popoverHost = nullptr;
    std::unique_ptr<AppDelegate> delegate;
};
