#include "Media/DesktopFocusWatcher.h"

#include "Media/FocusFiles.h"
#include "Platform/HomePaths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcFocus, "quillanthor.media.focus", QtWarningMsg)

namespace {

constexpr double kPollInterval = 1.5;
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

DesktopFocusWatcher::DesktopFocusWatcher(Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_scheduler(scheduler)
{
}

QString DesktopFocusWatcher::databaseFolder() const
{
    return HomePaths::shared().library() + QStringLiteral("/DoNotDisturb/DB");
}

FocusWatcher::Mode DesktopFocusWatcher::inhibitedMode()
{
    return Mode{QStringLiteral("org.freedesktop.Notifications.Inhibited"), tr("Non disturbare"),
                QStringLiteral("moon.fill")};
}

void DesktopFocusWatcher::start()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_timer = m_scheduler.every(kPollInterval, this, [this] { poll(); });
    poll();
}

void DesktopFocusWatcher::poll()
{
    if (QDir(databaseFolder()).exists())
        pollFiles();
    else
        pollNotificationServer();
}

void DesktopFocusWatcher::pollFiles()
{
    const QString assertions = databaseFolder() + QStringLiteral("/Assertions.json");
    const QFileInfo info(assertions);
    const std::optional<QDateTime> modified =
        info.exists() ? std::optional<QDateTime>(info.fileTime(QFileDevice::FileModificationTime)) : std::nullopt;
    if (m_primed && modified && m_lastModified && *modified == *m_lastModified)
        return;
    const std::optional<QByteArray> bytes = readWhole(assertions);
    bool readable = false;
    const std::optional<QString> id = bytes ? FocusFiles::activeModeIdentifier(*bytes, &readable) : std::nullopt;
    if (!bytes || !readable) {
        // Not stored: an unreadable file is read again at the next tick instead of being
        // taken as seen, so a Focus change written during a failed read is not lost.
        m_status = QStringLiteral("Assertions.json non leggibile");
        return;
    }
    m_lastModified = modified;
    complete(id ? std::optional<Mode>(lookupMode(*id)) : std::nullopt);
}

void DesktopFocusWatcher::pollNotificationServer()
{
    if (m_asking)
        return;
    QDBusMessage get =
        QDBusMessage::createMethodCall(kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kNotifications << QStringLiteral("Inhibited");
    m_asking = true;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, 1000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            // A server without the state: Focus is never on, silently.
            qCDebug(lcFocus) << "no Inhibited state:" << reply.error().message();
            complete(std::nullopt);
            return;
        }
        complete(reply.value().variant().toBool() ? std::optional<Mode>(inhibitedMode()) : std::nullopt);
    });
}

FocusWatcher::Mode DesktopFocusWatcher::lookupMode(const QString &identifier) const
{
    Mode mode{identifier,
              identifier.contains(QLatin1String("donotdisturb.mode.default")) ? tr("Non disturbare")
                                                                              : tr("Full immersion"),
              QStringLiteral("moon.fill")};
    const std::optional<QByteArray> bytes = readWhole(databaseFolder() + QStringLiteral("/ModeConfigurations.json"));
    if (!bytes)
        return mode;
    const FocusFiles::ModeLook look = FocusFiles::modeLook(*bytes, identifier);
    if (!look.name.isEmpty())
        mode.name = look.name;
    if (!look.symbol.isEmpty())
        mode.symbol = look.symbol;
    return mode;
}

void DesktopFocusWatcher::complete(const std::optional<Mode> &mode)
{
    m_status = mode ? QStringLiteral("attiva: ") + mode->name : QStringLiteral("nessuna modalità attiva");
    if (m_primed && onChange) {
        if (!mode && m_current)
            onChange(*m_current, false);
        else if (mode && (!m_current || *mode != *m_current))
            onChange(*mode, true);
    }
    m_primed = true;
    m_current = mode;
}
