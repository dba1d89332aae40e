#pragma once

#include "App/UpdateChecking.h"
#include "App/UpdateEndpoints.h"
#include "App/UpdateRelease.h"
#include "Support/Date.h"
#include "Support/Scheduler.h"

#include <QPointer>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class SleepWakeSource;

// Asks the maker's release feed whether a newer version exists: on its own every 300 s, 10 s
// after a wake, when the application becomes active and 20 s after start(), within the due
// rules; and by hand from the popover and the settings. Each newer version is announced once
// ("notifiedUpdateVersion"), also across launches; a manual check never announces.
//
// Contract:
// - Main thread. start() installs the triggers once. One request at a time: check() while
//   checking only calls `done`.
// - Due rules of an automatic check: automatic checks on, the last successful check at least
//   1800 s old, the last automatic attempt (successful or not) at least 600 s old. A manual
//   check ignores them and leaves the attempt time alone.
// - A failed request (transfer error, 15 s without an answer, a status other than 200, a body
//   that is no release) ends in `failed` and keeps lastCheck, latest and latestKnown.
// - Time comes from the scheduler; the sleep source is not owned and may be null.
class UpdateChecker final : public UpdateChecking
{
    Q_OBJECT
    Q_PROPERTY(bool autoCheck READ autoCheck WRITE setAutoCheck NOTIFY autoCheckChanged)
    // The last successful check, seconds since 1 January 2001; 0 when none is known.
    Q_PROPERTY(double lastCheckSeconds READ lastCheckSeconds NOTIFY knownChanged)
    // The version the last successful check read; empty when none.
    Q_PROPERTY(QString latestKnown READ latestKnownText NOTIFY knownChanged)
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY knownChanged)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY knownChanged)

public:
    static constexpr double checkInterval = 300;
    static constexpr double wakeDelay = 10;
    static constexpr double firstCheckDelay = 20;
    static constexpr double successSpacing = 1800;
    static constexpr double attemptSpacing = 600;
    static constexpr double requestTimeout = 15;

    // Null defaults or scheduler: the shared ones at each use.
    UpdateChecker(UpdateEndpoints endpoints, Defaults *defaults = nullptr, Scheduler *scheduler = nullptr,
                  QObject *parent = nullptr);
    ~UpdateChecker() override;

    // Before start(): the machine's sleep and wake signals (not owned).
    void setSleepWakeSource(SleepWakeSource *source) { m_sleepWake = source; }
    // Tests stand in for the running build's version.
    void setRunningVersion(const QString &version) { m_runningVersion = version; }
    // What opens a web page; unset: the desktop's browser.
    std::function<void(const QUrl &)> openUrl;

    void start() override;
    void check(bool manual, std::function<void()> done) override;
    void checkIfDue();
    // The machine woke: a check if due 10 s later. The application became active: one now.
    void didWake();
    void didBecomeActive();

    bool autoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool on);
    const std::optional<UpdateRelease> &latest() const { return m_latest; }
    std::optional<Date> lastCheck() const { return m_lastCheck; }
    std::optional<Date> lastAttempt() const { return m_lastAttempt; }
    std::optional<QString> latestKnown() const { return m_latestKnown; }
    double lastCheckSeconds() const { return m_lastCheck ? m_lastCheck->seconds() : 0; }
    QString latestKnownText() const { return m_latestKnown.value_or(QString()); }
    bool hasUpdate() const;
    bool isCurrent() const;
    Q_INVOKABLE void openDownloadPage();
    const UpdateEndpoints &endpoints() const { return m_endpoints; }
    QString appVersion() const;

    // The card that announces `release`.
    static NotchNotification updateAvailableNotification(const UpdateRelease &release);

Q_SIGNALS:
    void autoCheckChanged();
    void knownChanged();

private:
    void finishCheck(bool manual, const std::optional<UpdateRelease> &release, std::function<void()> done);
    void checkLater(double seconds);
    Scheduler &scheduler() const;

    UpdateEndpoints m_endpoints;
    Scheduler *m_scheduler;
    QNetworkAccessManager *m_network;
    SleepWakeSource *m_sleepWake = nullptr;
    QString m_runningVersion;
    std::optional<Date> m_lastAttempt;
    bool m_autoCheck = true;
    std::optional<UpdateRelease> m_latest;
    std::optional<Date> m_lastCheck;
    std::optional<QString> m_latestKnown;
    TimerId m_timer = 0;
};
