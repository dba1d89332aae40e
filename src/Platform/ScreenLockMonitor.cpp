#include "Platform/ScreenLockMonitor.h"

#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcScreenLock, "quillanthor.platform.screenlock", QtWarningMsg)

namespace {

const QString screenLockManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString screenLockManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString screenLockSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString screenLockPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString screenLockSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString screenLockSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenLockedHint = QStringLiteral("LockedHint");

} // namespace

void ScreenLockMonitor::reportLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    const std::function<void()> &report = locked ? onLock : onUnlock;
    if (report)
        report();
}

std::unique_ptr<ScreenLockMonitor> ScreenLockMonitor::create()
{
    return std::make_unique<DesktopScreenLockMonitor>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
}

DesktopScreenLockMonitor::DesktopScreenLockMonitor(QDBusConnection systemBus, QDBusConnection sessionBus,
                                                   QString sessionId, QObject *parent)
    : QObject(parent), m_system(std::move(systemBus)), m_session(std::move(sessionBus)), m_sessionId(std::move(sessionId))
{
    if (m_sessionId.isEmpty())
        m_sessionId = qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
}

bool DesktopScreenLockMonitor::start()
{
    if (m_started)
        return true;
    const bool logind = watchLogind();
    const bool saver = watchScreenSaver();
    m_started = logind || saver;
    if (!m_started)
        qCInfo(lcScreenLock) << "neither logind nor a screen saver on the buses: the notch sees no screen lock";
    return m_started;
}

bool DesktopScreenLockMonitor::watchLogind()
{
    if (!m_system.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(logindService, screenLockManagerPath, screenLockManagerInterface,
                                                       QStringLiteral("GetSession"));
    call << m_sessionId;
    const QDBusReply<QDBusObjectPath> reply = m_system.call(call, QDBus::Block, 2000);
    if (!reply.isValid()) {
        qCInfo(lcScreenLock) << "no logind session" << m_sessionId << ":" << reply.error().message();
        return false;
    }
    m_sessionPath = reply.value().path();
    const bool watched = m_system.connect(logindService, m_sessionPath, screenLockPropertiesInterface,
                                          QStringLiteral("PropertiesChanged"), this,
                                          SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
    m_system.connect(logindService, screenLockManagerPath, screenLockManagerInterface,
                     QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    if (watched)
        readLockedHint();
    return watched;
}

bool DesktopScreenLockMonitor::watchScreenSaver()
{
    if (!m_session.isConnected())
        return false;
    return m_session.connect(screenSaverService, screenLockSaverPath, screenLockSaverInterface,
                             QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
}

void DesktopScreenLockMonitor::readLockedHint()
{
    QDBusMessage call = QDBusMessage::createMethodCall(logindService, m_sessionPath, screenLockPropertiesInterface,
                                                       QStringLiteral("Get"));
    call << screenLockSessionInterface << screenLockedHint;
    // Asynchronous: the state known at start is reported after start() returned.
    QDBusPendingCall pending = m_system.asyncCall(call);
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    const quint64 changesWhenAsked = m_changesSeen;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, changesWhenAsked](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // The screen saver (another bus) may have reported a change while logind answered.
        if (m_changesSeen != changesWhenAsked)
            return;
        const QDBusReply<QDBusVariant> reply = *finished;
        if (!reply.isValid()) {
            qCWarning(lcScreenLock) << "logind gives no LockedHint:" << reply.error().message();
            return;
        }
        const QVariant value = reply.value().variant();
        if (value.typeId() != QMetaType::Bool) {
            qCWarning(lcScreenLock) << "logind's LockedHint is no boolean:" << value;
            return;
        }
        setLocked(value.toBool());
    });
}

void DesktopScreenLockMonitor::sessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                        const QStringList &invalidated)
{
    if (interface != screenLockSessionInterface)
        return;
    const auto hint = changed.constFind(screenLockedHint);
    if (hint != changed.constEnd()) {
        if (hint->typeId() != QMetaType::Bool) {
            qCWarning(lcScreenLock) << "logind sent a LockedHint that is no boolean:" << *hint;
            return;
        }
        ++m_changesSeen;
        setLocked(hint->toBool());
    } else if (invalidated.contains(screenLockedHint)) {
        readLockedHint();
    }
}

void DesktopScreenLockMonitor::screenSaverActiveChanged(bool active)
{
    ++m_changesSeen;
    setLocked(active);
}

void DesktopScreenLockMonitor::prepareForSleep(bool start)
{
    if (!start && onWake)
        onWake();
}

void DesktopScreenLockMonitor::setLocked(bool locked)
{
    m_lockedNow = locked;
    reportLocked(locked);
}
