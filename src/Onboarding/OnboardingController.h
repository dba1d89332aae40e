#pragma once

#include "Onboarding/OnboardingModel.h"
#include "Platform/HapticFeedback.h"
#include "Records/PermissionSnapshot.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class OnboardingPanelHost;

// The screen the panel goes on: its whole frame (points, y downwards) and its notch.
struct OnboardingScreen
{
    QRectF frame;
    QSizeF notch;
};

// Runs the first-run onboarding: shows the panel growing out of the notch, polls the permissions
// every 0.6 s while the panel exists, opens the desktop's settings for a grant and shrinks the
// panel to the guide meanwhile, and hands over to the shell on finish. Views reach it only
// through the model's actions.
//
// Self-relaunch: when the application quits from outside (a SIGTERM) on the permissions step
// within 180 s of a grant or a newly granted permission, it stores "onboarding.resumeAtPermissions"
// and starts `/bin/sh -c 'sleep 1.2; exec "$0"' <own executable>`; the next show() opens at the
// permissions step. The user's own quit (popover, shortcut) and the session's end never relaunch
// (noteDeliberateQuit()).
//
// Contract: main thread. Timers and delayed work hold the controller through the scheduler's
// context, so nothing runs after it is gone.
class OnboardingController : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        Scheduler *scheduler = nullptr; // null: the shared one
        Defaults *defaults = nullptr;   // null: the shared store
        OnboardingPanelHost *panel = nullptr;
        // The notch screen; none: no panel is shown.
        std::function<std::optional<OnboardingScreen>()> locateScreen;
        // A fresh permission snapshot (default: the permission probes).
        std::function<PermissionSnapshot()> readPermissions;
        // Opens the desktop's settings at a privacy anchor (default: openPrivacySettings).
        std::function<bool(const QString &anchor)> openPrivacySettings;
        HapticFeedback *haptics = nullptr; // null: no tap
        // Raises the system's Bluetooth question, where a system asks one (none here).
        std::function<void()> requestBluetoothPrompt;
        // The demos' sample data (default: OnboardingDemo::build).
        std::function<std::optional<OnboardingDemo>()> buildDemo;
        // Starts a detached process (default: QProcess::startDetached).
        std::function<bool(const QString &program, const QStringList &arguments)> startDetached;
        QString executablePath; // empty: this process's own
    };

    static constexpr double pollInterval = 0.6;
    static constexpr double openDelay = 0.12;
    static constexpr double relaunchWindow = 180;
    static constexpr double doneDelay = 1.4;
    static constexpr double shrinkDelay = 0.6;
    static constexpr double enlargeDelay = 0.05;
    static constexpr double fadeOut = 0.55;
    static constexpr double welcomeDelay = 0.25;
    static inline const QString resumeKey = QStringLiteral("onboarding.resumeAtPermissions");
    static inline const QString completedKey = QStringLiteral("onboardingCompleted.v1");

    explicit OnboardingController(Services services, QObject *parent = nullptr);
    ~OnboardingController() override;

    OnboardingModel &model() { return m_model; }
    bool hasPanel() const;

    // Shows the onboarding; `postWelcome` posts the welcome card after a finish (it replaces the
    // previous one even while the panel is shown).
    void show(std::function<void()> postWelcome);
    void handle(const OnboardingAction &action);
    QRectF panelFrame(OnboardingModel::Phase phase, const OnboardingScreen &screen) const;

    // The application is about to quit (aboutToQuit).
    void applicationWillTerminate();
    // The quit under way is the user's own or the session's: it never relaunches.
    void noteDeliberateQuit() { m_deliberateQuit = true; }
    // The relaunch command for `executable`.
    static QStringList relaunchArguments(const QString &executable);

    std::function<void()> onCompleted;

private:
    Scheduler &scheduler() const;
    Defaults &defaults() const;
    bool hapticsOn() const;
    void tap(HapticFeedback::Pattern pattern);
    PermissionSnapshot readPermissions() const;
    void startPoll();
    void stopPoll();
    void poll();
    void grant(OnboardingPermission permission);
    void waitForSystemSettings(OnboardingPermission permission);
    void cancelGuide();
    void finish();
    void dismiss();
    void fadeAway(bool completed);

    Services m_services;
    OnboardingModel m_model;
    std::optional<OnboardingScreen> m_screen;
    std::function<void()> m_postWelcome;
    TimerId m_pollTimer = 0;
    double m_relaunchUntil = -1e12; // uptime until which a termination relaunches
    bool m_observerInstalled = false;
    bool m_deliberateQuit = false;
    quint64 m_panelGeneration = 0; // which panel a delayed block was scheduled for
};
