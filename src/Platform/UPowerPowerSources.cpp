/*
 * Reads UPower's daemon and devices over D-Bus and turns each power-supply battery or UPS into a
 * map keyed like "Current Capacity" and "Is Charging". start() subscribes to the service's change
 * signals and asks the CoalescedRead for a first read; each signal asks again. read() makes the
 * blocking D-Bus calls away from the main thread and gathers warnings and an error into a Read,
 * and apply() logs them and replaces the snapshot. describe() and minutes() check single values,
 * so a bad value drops or adjusts one entry rather than the whole read.
 */
#include "Platform/UPowerPowerSources.h"

#include "Platform/DBusValues.h"

#include <QDBusError>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcUPower, "quillanthor.platform.upower", QtWarningMsg)

namespace {

const QString daemonPath = QStringLiteral("/org/freedesktop/UPower");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

constexpr quint32 typeBattery = 2;
constexpr quint32 typeUps = 3;
constexpr quint32 stateCharging = 1;
constexpr quint32 stateFullyCharged = 4;
constexpr quint32 stateLast = 6; // pending discharge

// A UPower time in seconds as whole minutes; 0 (unknown) for anything not above 0.
int minutes(std::optional<qint64> seconds, const QString &key, const DBusValues::Warn &warn)
{
    // Missing, zero and negative times all give 0; only a negative one is warned about.
    if (!seconds || *seconds <= 0) {
        if (seconds && *seconds < 0)
            warn(QStringLiteral("%1 is negative (%2)").arg(key).arg(*seconds));
        return 0;
    }
    constexpr qint64 maxMinutes = 100000;
    // Rounds to the nearest minute and caps at 100000: 89 s gives (89+30)/60 = 1, 90 s gives 2.
    return int(std::min<qint64>((*seconds + 30) / 60, maxMinutes));
}

std::optional<QVariantMap> describe(const QVariantMap &device, bool onBattery, const DBusValues::Warn &warn)
{
    const std::optional<quint32> type = DBusValues::uint32(device, QStringLiteral("Type"), warn);
    const bool powerSupply = DBusValues::boolean(device, QStringLiteral("PowerSupply"), warn).value_or(false);
    // Only a device with the PowerSupply flag and a battery or UPS type is described; a missing or
    // mistyped Type drops it too.
    if (!type || !powerSupply || (*type != typeBattery && *type != typeUps))
        return std::nullopt;
    QVariantMap description;
    description.insert(QStringLiteral("Type"),
                       *type == typeBattery ? QStringLiteral("InternalBattery") : QStringLiteral("UPS"));
    if (const std::optional<bool> present = DBusValues::boolean(device, QStringLiteral("IsPresent"), warn))
        description.insert(QStringLiteral("Is Present"), *present);
    if (std::optional<double> percentage = DBusValues::number(device, QStringLiteral("Percentage"), warn)) {
        // An out-of-range level is kept but clamped with a warning: 103.5 becomes 100.
        if (*percentage < 0 || *percentage > 100) {
            warn(QStringLiteral("Percentage %1 is out of range").arg(*percentage));
            percentage = std::clamp(*percentage, 0.0, 100.0);
        }
        description.insert(QStringLiteral("Current Capacity"), *percentage);
        description.insert(QStringLiteral("Max Capacity"), 100.0);
    }
    // Comes from the daemon's OnBattery, so every described device carries the same value.
    description.insert(QStringLiteral("Power Source State"),
                       onBattery ? QStringLiteral("Battery Power") : QStringLiteral("AC Power"));
    // A missing State reads as 0, so the device is neither charging nor charged; a value above
    // stateLast is treated the same.
    quint32 state = DBusValues::uint32(device, QStringLiteral("State"), warn).value_or(0);
    if (state > stateLast) {
        warn(QStringLiteral("State %1 is no known value").arg(state));
        state = 0;
    }
    description.insert(QStringLiteral("Is Charging"), state == stateCharging);
    description.insert(QStringLiteral("Is Charged"), state == stateFullyCharged);
    description.insert(
        QStringLiteral("Time to Empty"),
        minutes(DBusValues::int64(device, QStringLiteral("TimeToEmpty"), warn), QStringLiteral("TimeToEmpty"), warn));
    description.insert(
        QStringLiteral("Time to Full Charge"),
        minutes(DBusValues::int64(device, QStringLiteral("TimeToFull"), warn), QStringLiteral("TimeToFull"), warn));
    return description;
}

} // namespace

// m_bus is declared before m_reader, so the read lambda copies an initialized connection; it
// captures that copy rather than this because read() runs on another thread.
UPowerPowerSources::UPowerPowerSources(QDBusConnection bus, QObject *parent)
    : QObject(parent),
      m_bus(std::move(bus)),
      m_reader(
          this, [bus = m_bus] { return read(bus); }, [this](const Read &result) { apply(result); })
{
}

UPowerPowerSources::~UPowerPowerSources() = default;

bool UPowerPowerSources::start()
{
    if (m_started)
        return true;
    m_started = true;
    // Starts from the bus's connection state; each connect() is evaluated before the &&, so all
    // three subscriptions are tried even after one fails.
    bool following = m_bus.isConnected();
    const QList<std::pair<QString, QString>> triggers = {
        {QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged")},
        {service, QStringLiteral("DeviceAdded")},
        {service, QStringLiteral("DeviceRemoved")},
    };
    for (const auto &[interface, member] : triggers)
        following =
            m_bus.connect(service, QString(), interface, member, this, SLOT(changed(QDBusMessage))) && following;
    if (!following)
        qCWarning(lcUPower) << "no power-source notifications from UPower:" << m_bus.lastError().message();
    // The first read is requested even when no notifications can arrive, so a snapshot is taken at
    // least once.
    m_reader.request();
    return following;
}

void UPowerPowerSources::changed(const QDBusMessage &)
{
    m_reader.request();
}

void UPowerPowerSources::apply(const Read &result)
{
    for (const QString &warning : result.warnings)
        qCWarning(lcUPower) << "UPower:" << warning;
    const bool answered = result.sources.has_value();
    // m_answered starts true, so the first failure is logged and later ones stay silent until the
    // service has answered again.
    if (!answered && m_answered)
        qCWarning(lcUPower) << "UPower does not answer, the Mac battery reads as absent:" << result.error;
    m_answered = answered;
    // A failed read clears the snapshot to nullopt rather than keeping the last one.
    m_snapshot = result.sources;
    if (onChange)
        onChange();
}

UPowerPowerSources::Read UPowerPowerSources::read(const QDBusConnection &bus)
{
    Read result;
    const DBusValues::Warn warn = [&result](const QString &line) { result.warnings.append(line); };
    // When the daemon's properties can't be read, sources stays nullopt and error holds the
    // reason, which apply() treats as no answer.
    const std::optional<QVariantMap> daemon = DBusValues::getAll(bus, service, daemonPath, service, &result.error);
    if (!daemon)
        return result;
    const bool onBattery = DBusValues::boolean(*daemon, QStringLiteral("OnBattery"), warn).value_or(false);

    // Blocks for at most 3000 ms; an error reply or one without arguments ends the read without a
    // snapshot.
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(service, daemonPath, service, QStringLiteral("EnumerateDevices")),
                 QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        result.error = reply.errorMessage();
        return result;
    }
    // Wrapped in a one-entry map so the DBusValues object-path parser, which reads by key, can
    // check the reply's type.
    const QVariantMap listed{{QStringLiteral("EnumerateDevices"), reply.arguments().constFirst()}};
    QList<QVariantMap> sources;
    for (const QString &path : DBusValues::objectPaths(listed, QStringLiteral("EnumerateDevices"), warn)) {
        const std::optional<QVariantMap> device = DBusValues::getAll(bus, service, path, deviceInterface);
        if (!device)
            continue; // removed between the two reads
        // Prefixes each device's warnings with its object path.
        const DBusValues::Warn named = [&warn, &path](const QString &line) {
            warn(path + QStringLiteral(": ") + line);
        };
        if (std::optional<QVariantMap> description = describe(*device, onBattery, named))
            sources.append(*description);
    }
    // Set even when no device qualifies: an empty list means UPower answered and has no batteries.
    result.sources = sources;
    return result;
}
