#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Screen lock, unlock and wake of the user's session.
//
// Contract: the owner sets the callbacks, then calls start() once. onLock runs when the screen
// becomes locked and onUnlock when it becomes unlocked, each only on a real change (a locker
// reporting the same state twice gives one call); onWake after the machine woke from sleep.
// All on the main thread, never from inside start(). start() answers whether any source is
// watched; without one the notch simply never sees a lock.
class ScreenLockMonitor
{
public:
    virtual ~ScreenLockMonitor() = default;

    std::function<void()> onLock;
    std::function<void()> onUnlock;
    std::function<void()> onWake;

    virtual bool start() = 0;
    virtual bool isLocked() const = 0;

    static std::unique_ptr<ScreenLockMonitor> create();

protected:
    // Reports a change of the locked state; the same state again reports nothing.
    void reportLocked(bool locked);

private:
    bool m_locked = false;

    friend class ScriptedScreenLockMonitor;
};

// The session's LockedHint from logind (system bus) and the ScreenSaver's ActiveChanged signal
// (session bus), whichever speaks; logind's PrepareForSleep(false) is the wake.
class DesktopScreenLockMonitor final : public QObject, public ScreenLockMonitor
{
    Q_OBJECT
public:
    static inline const QString logindService = QStringLiteral("org.freedesktop.login1");
    static inline const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

    // `sessionId`: logind's id of our session; empty means $XDG_SESSION_ID, else "auto".
    DesktopScreenLockMonitor(QDBusConnection systemBus, QDBusConnection sessionBus, QString sessionId = {},
                             QObject *parent = nullptr);

    bool start() override;
    bool isLocked() const override { return m_lockedNow; }
    // The logind session object watched; empty before start() or without logind.
    QString sessionPath() const { return m_sessionPath; }

private Q_SLOTS:
    void sessionPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void screenSaverActiveChanged(bool active);
    void prepareForSleep(bool start);

private:
    bool watchLogind();
    bool watchScreenSaver();
    void readLockedHint();
    void setLocked(bool locked);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionId;
    QString m_sessionPath;
    bool m_started = false;
    bool m_lockedNow = false;
    // Counts the changes the buses reported; an asked-for state older than one of them is stale.
    quint64 m_changesSeen = 0;
};

// Tests: lock(), unlock() and wake() report as the desktop would.
class ScriptedScreenLockMonitor final : public ScreenLockMonitor
{
public:
    bool start() override
    {
        started = true;
        return true;
    }
    bool isLocked() const override { return m_locked; }
    void lock() { reportLocked(true); }
    void unlock() { reportLocked(false); }
    void wake()
    {
        if (onWake)
            onWake();
    }

    bool started = false;
};
