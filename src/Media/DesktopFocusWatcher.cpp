/*
 * Tracks the Focus mode along one of two roads and reports its changes through `onChange`. When
 * the Focus database folder exists, a timer polls Assertions.json and `lookupMode()` names the
 * mode from ModeConfigurations.json. Otherwise GNOME's "show-banners" key and the notification
 * server's "Inhibited" property are merged in `completeDesktop()`. Both roads end in `complete()`,
 * which records the first result silently and later reports only real changes. A single D-Bus
 * request runs at a time, guarded by `m_asking`, and a change that arrives mid-request schedules
 * one more request through `m_askAgain`.
 */
#include "Media/DesktopFocusWatcher.h"

#include "Media/FocusFiles.h"
#include "Platform/HomePaths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcFocus, "quillanthor.media.focus", QtWarningMsg)

namespace {

// Seconds between polls of the Focus files.
constexpr double kPollInterval = 1.5;
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kShowBanners = QStringLiteral("show-banners");

// Returns none only when the file cannot be opened; an empty file gives an empty array.
std::optional<QByteArray> readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

DesktopFocusWatcher::DesktopFocusWatcher(Scheduler &scheduler, std::unique_ptr<GioSettings> gnome, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_gnome(std::move(gnome))
{
    if (m_gnome) {
        connect(m_gnome.get(), &GioSettings::changed, this, [this](const QString &key) {
            if (key == kShowBanners)
                gnomeChanged();
        });
    }
}

std::unique_ptr<DesktopFocusWatcher> DesktopFocusWatcher::create(Scheduler &scheduler, const GioSettingsPlace &place)
{
    std::unique_ptr<GioSettings> gnome = GioSettings::open(gnomeSchema, {}, place);
    // `boolean()` returns an optional, so `!` tests whether the key exists, not its value: a
    // schema that has the key turned off is kept.
    if (gnome && !gnome->boolean(kShowBanners))
        gnome.reset(); // a schema of that name without the key is not GNOME's
    return std::make_unique<DesktopFocusWatcher>(scheduler, std::move(gnome));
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
    if (m_gnome) {
        // Read once with the handler connected: GSettings reports changes of keys read before.
        m_gnomeOn = !m_gnome->boolean(kShowBanners).value_or(true);
    } else {
        // A single flag for the whole process, so the message appears once however many watchers
        // start.
        static bool told = false;
        if (!std::exchange(told, true))
            qCInfo(lcFocus) << "GNOME's Do Not Disturb is not followed: its settings schema" << gnomeSchema
                            << "is not installed";
    }
    // Cancelling the old timer keeps a second `start()` from polling twice.
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_timer = 0;
    // The road is chosen here only once; `poll()` itself checks the folder again on every call.
    if (QDir(databaseFolder()).exists())
        m_timer = m_scheduler.every(kPollInterval, this, [this] { poll(); });
    else
        followNotificationServer();
    // This first read primes the state without calling `onChange`.
    poll();
}

void DesktopFocusWatcher::followNotificationServer()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Qt resolves the name's owner with a blocking call, which libdbus refuses on a closed bus.
    if (m_following || !bus.isConnected())
        return;
    m_following = true;
    // Signals from whichever program owns the name, followed across restarts by Qt.
    bus.connect(kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                SLOT(notificationPropertiesChanged(QString, QVariantMap, QStringList)));
    auto *owner = new QDBusServiceWatcher(kNotifications, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // A new owner of the name may have a different state, so it is asked again.
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &) { pollNotificationServer(); });
}

void DesktopFocusWatcher::notificationPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                        const QStringList &invalidated)
{
    if (interface != kNotifications)
        return;
    const auto value = changed.constFind(QStringLiteral("Inhibited"));
    // A value pushed while a request is pending is not applied directly, because that reply could
    // overwrite it; a new request is made instead.
    if (value != changed.constEnd() && !m_asking) {
        m_inhibited = value->toBool();
        completeDesktop();
    } else if (value != changed.constEnd() || invalidated.contains(QStringLiteral("Inhibited"))) {
        pollNotificationServer();
    }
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
    // Skips the read only when primed and the modification time equals the last one stored. A
    // missing file has no time, so it is read again on every tick.
    if (m_primed && modified && m_lastModified && *modified == *m_lastModified)
        return;
    const std::optional<QByteArray> bytes = readWhole(assertions);
    bool readable = false;
    // `readable` is set by the parser; a readable file with no mode identifier means no mode is
    // active.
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
    if (m_asking) {
        m_askAgain = true; // the answer on its way may be older than the change
        return;
    }
    QDBusMessage get =
        QDBusMessage::createMethodCall(kNotifications, QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kNotifications << QStringLiteral("Inhibited");
    m_asking = true;
    // The request times out after 1000 ms and ends with an error reply.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get, 1000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_asking = false;
        // The reply is dropped when a change arrived during the wait; the new request answers for
        // both.
        if (std::exchange(m_askAgain, false)) {
            pollNotificationServer();
            return;
        }
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            // A server without the state (GNOME's among them): never inhibited, silently.
            qCDebug(lcFocus) << "no Inhibited state:" << reply.error().message();
            m_inhibited = false;
        } else {
            m_inhibited = reply.value().variant().toBool();
        }
        completeDesktop();
    });
}

void DesktopFocusWatcher::gnomeChanged()
{
    // Read the same way as in `start()`; an unchanged value reports nothing.
    const bool on = !m_gnome->boolean(kShowBanners).value_or(true);
    if (on == m_gnomeOn)
        return;
    m_gnomeOn = on;
    qCDebug(lcFocus) << "GNOME's Do Not Disturb" << (on ? "on" : "off");
    // Until the notification server first answers, the first read is not complete.
    if (m_inhibited)
        completeDesktop();
}

void DesktopFocusWatcher::completeDesktop()
{
    if (QDir(databaseFolder()).exists())
        return; // the Focus files speak for the mode
    // Either source being on gives the single inhibited mode.
    const bool on = m_gnomeOn || m_inhibited.value_or(false);
    complete(on ? std::optional<Mode>(inhibitedMode()) : std::nullopt);
}

FocusWatcher::Mode DesktopFocusWatcher::lookupMode(const QString &identifier) const
{
    // The defaults depend on the identifier; the names and symbols stored in
    // ModeConfigurations.json override them one by one, and a missing file keeps both defaults.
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
    // Example: none then A reports (A, on); A then B reports (B, on) with no "off" for A; B then
    // none reports (B, off); A then A reports nothing. The state is stored even when `onChange` is
    // unset.
    if (m_primed && onChange) {
        if (!mode && m_current)
            onChange(*m_current, false);
        else if (mode && (!m_current || *mode != *m_current))
            onChange(*mode, true);
    }
    m_primed = true;
    m_current = mode;
}
