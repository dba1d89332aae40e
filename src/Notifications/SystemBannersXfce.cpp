/*
 * Talks to xfconfd over the session bus to list Xfce's notifying applications and to mute or
 * unmute them. open() probes the service with ListChannels, so a session without xfconfd yields
 * none. strings() reads a string-array property and accepts the several shapes a reply can take.
 * bannerApps() joins the known and muted lists and maps each name to a desktop entry.
 * setShowBanners() reads the muted list, edits it and writes the whole list back, so every change
 * is a read followed by a write.
 */
#include "Notifications/SystemBannersXfce.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcXfceBanners, "quillanthor.notifications.banners.xfce", QtWarningMsg)

namespace {

const QString kPath = QStringLiteral("/org/xfce/Xfconf");
const QString kInterface = QStringLiteral("org.xfce.Xfconf");
const QString kPropertyNotFound = QStringLiteral("org.xfce.Xfconf.Error.PropertyNotFound");
constexpr int kCallTimeoutMs = 5000;
constexpr qsizetype kLongestName = 255;

QDBusMessage call(const QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(XfceAppBanners::service, kPath, kInterface, method);
    message.setArguments(arguments);
    // Each call blocks the calling thread for up to 5 s while it waits for xfconfd's reply.
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

QString itemText(const QVariant &item)
{
    if (item.canConvert<QDBusVariant>())
        return item.value<QDBusVariant>().variant().toString();
    return item.toString();
}

} // namespace

XfceAppBanners::XfceAppBanners(const QDBusConnection &bus, std::function<std::optional<QString>(const QString &)> desktopIdOf)
    : m_bus(bus), m_desktopIdOf(std::move(desktopIdOf))
{
}

std::unique_ptr<XfceAppBanners> XfceAppBanners::open(const QDBusConnection &bus,
                                                     std::function<std::optional<QString>(const QString &)> desktopIdOf)
{
    if (!bus.isConnected())
        return nullptr;
    const QDBusMessage channels = call(bus, QStringLiteral("ListChannels"), {});
    // Any reply will do; only an error or a timeout tells open() that no xfconfd is there.
    if (channels.type() != QDBusMessage::ReplyMessage)
        return nullptr;
    return std::unique_ptr<XfceAppBanners>(new XfceAppBanners(bus, std::move(desktopIdOf)));
}

std::optional<QStringList> XfceAppBanners::strings(const QString &property) const
{
    const QDBusMessage reply = call(m_bus, QStringLiteral("GetProperty"), {channel, property});
    // An unset property is an empty list rather than a failure, so a daemon that has never muted
    // anything still works.
    if (reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == kPropertyNotFound)
        return QStringList();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcXfceBanners) << "xfconfd did not read" << property << ":" << reply.errorMessage();
        return std::nullopt;
    }
    QVariant value = reply.arguments().first();
    // The value can arrive wrapped in a D-Bus variant and then as a raw array argument, a variant
    // list, a string list or a single string; any other type gives an empty list.
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    QVariantList items;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::ArrayType)
            argument >> items;
    } else if (value.metaType().id() == QMetaType::QVariantList) {
        items = value.toList();
    } else if (value.metaType().id() == QMetaType::QStringList) {
        for (const QString &text : value.toStringList())
            items << text;
    } else if (value.metaType().id() == QMetaType::QString) {
        items << value; // a single name stored as a plain string
    }
    QStringList names;
    for (const QVariant &item : std::as_const(items)) {
        const QString name = itemText(item);
        // Empty names, names longer than 255 characters and repeated names are dropped, and the
        // first order is kept.
        if (!name.isEmpty() && name.size() <= kLongestName && !names.contains(name))
            names << name;
    }
    return names;
}

QList<DesktopAppBanners::App> XfceAppBanners::bannerApps() const
{
    // Here a property that cannot be read counts as empty, so bannerApps() still lists whatever it
    // can read.
    const QStringList muted = strings(mutedProperty).value_or(QStringList());
    QStringList names = strings(knownProperty).value_or(QStringList());
    // Muted names that the daemon does not list as known are added, so every muted application can
    // be unmuted.
    for (const QString &name : muted) {
        if (!names.contains(name))
            names << name;
    }
    QList<App> apps;
    for (const QString &name : std::as_const(names)) {
        const std::optional<QString> entry = m_desktopIdOf ? m_desktopIdOf(name) : std::nullopt;
        // The name stays the key that is written back to xfconfd; only the bundle identifier uses
        // the desktop entry, and it falls back to the name.
        apps.append(App{name, entry.value_or(name), !muted.contains(name)});
    }
    return apps;
}

bool XfceAppBanners::setShowBanners(const App &app, bool show)
{
    std::optional<QStringList> muted = strings(mutedProperty);
    // Writing needs the current list, so an unreadable list fails the write instead of replacing
    // the other mutes.
    if (!muted)
        return false;
    if (show)
        muted->removeAll(app.key);
    else if (!muted->contains(app.key))
        muted->append(app.key);
    QDBusMessage reply;
    // An emptied list is reset, without recursion, instead of being stored as an empty array.
    if (muted->isEmpty()) {
        reply = call(m_bus, QStringLiteral("ResetProperty"), {channel, mutedProperty, false});
    } else {
        QVariantList items;
        for (const QString &name : std::as_const(*muted))
            items << QVariant(name);
        // The array is sent as a D-Bus variant that holds the list of names.
        reply = call(m_bus, QStringLiteral("SetProperty"),
                     {channel, mutedProperty, QVariant::fromValue(QDBusVariant(QVariant(items)))});
    }
    // PropertyNotFound counts as done: resetting a list that is already absent leaves the same
    // state.
    if (reply.type() == QDBusMessage::ReplyMessage || reply.errorName() == kPropertyNotFound)
        return true;
    qCWarning(lcXfceBanners) << "xfconfd did not take the muted applications:" << reply.errorMessage();
    return false;
}
