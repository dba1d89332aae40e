#pragma once

#include "Support/HeapTrimmer.h"
#include "Support/Task.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class LaunchAtLogin;
class MenuBarItem;
class NotchController;
class NotchModel;
class NotchPanel;
class OnboardingPresenter;
class PowerOffSource;
class Scheduler;
class SettingsWindowOpener;
class UpdateChecking;

// The application's own services as the launch sequence and the quit handshake use them.
// Pointers are not owned and must outlive the delegate; a null scheduler or defaults means the
// shared one.
struct AppDelegateServices
{
    Scheduler *scheduler = nullptr;
    Defaults *defaults = nullptr;
    OnboardingPresenter *onboarding = nullptr;
    UpdateChecking *updates = nullptr;
    SettingsWindowOpener *settings = nullptr;
    LaunchAtLogin *loginItem = nullptr;
    PowerOffSource *powerOff = nullptr;
    // Builds the menu-bar item for the controller; unset: the application runs without one.
    std::function<std::unique_ptr<MenuBarItem>(NotchController &)> makeMenuBarItem;
    // Ends the process (the application's quit); called once the quit is answered.
    std::function<void()> terminate;
    // When the process was launched, on the scheduler's uptime: the greeting is due 0.6 s after
    // it, as the user counts, rather than after start. Unset: counted from start.
    std::optional<double> launchedAt;
    // Runs its argument once the notch has drawn its first frame (at once when it has), so the
    // greeting's fall is seen from its start. Unset: at once.
    std::function<void(std::function<void()>)> afterFirstFrame;
};

// The application delegate: runs the launch sequence once launching has finished, starts the
// notch (or, on the first run, hands over to the onboarding), greets, and answers quit requests
// with the goodbye card.
//
// Contract:
// - The controller exists before the delegate and outlives it; the delegate never replaces it.
// - finishLaunching() runs once: menu-bar item, right-click hook, start, greeting 0.6 s later
//   (after the launch when its moment is known, and not before the notch's first frame), then
//   the power-off observer. start() starts the notch at most once per process.
// - requestQuit() answers at once (terminate() is called before it returns) when the notch never
//   started, a goodbye already runs, or `skipGoodbye` is set; otherwise the goodbye card drops
//   and terminate() follows once it played out (at most 6.5 s later).
// - Delayed tasks hold the controller, never the delegate; none is cancelled.
// - Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    enum class TerminateReply { now, later };

    // Wait steps of the goodbye, in seconds.
    static constexpr double goodbyePoll = 0.05;
    static constexpr double goodbyeAfterRetract = 0.45;
    static constexpr double goodbyeNeverShown = 2.0;
    static constexpr double goodbyeLimit = 6.0;

    AppDelegate(NotchController &controller, AppDelegateServices services, QObject *parent = nullptr);
    ~AppDelegate() override;

    NotchController &controller() const { return m_controller; }
    MenuBarItem *menuBarItem() const { return m_menuBarItem.get(); }
    bool started() const { return m_started; }
    bool isSayingGoodbye() const { return m_isSayingGoodbye; }

    void finishLaunching();
    // Starts the notch, then greets 0.6 s later when it did start.
    void startIfReady();
    // Starts the notch once, or shows the onboarding on the first run.
    void start();
    // A quit request (the popover's quit row, the application menu): see the contract.
    TerminateReply requestQuit();
    // Whether setup is done ("onboardingCompleted.v1"; absent means no).
    bool setupDone() const;

private:
    void startNotch();
    void showOnboardingLater();
    void wireUpdates();
    Task goodbyeWait(QPointer<NotchModel> model, QUuid goodbyeId);
    void finishQuit();
    Scheduler &scheduler() const;
    Defaults &defaults() const;

    NotchController &m_controller;
    AppDelegateServices m_services;
    std::unique_ptr<MenuBarItem> m_menuBarItem;
    std::unique_ptr<HeapTrimmer> m_heapTrimmer;
    bool m_started = false;
    bool m_isSayingGoodbye = false;
    bool m_launched = false;
    bool m_terminated = false;
};
