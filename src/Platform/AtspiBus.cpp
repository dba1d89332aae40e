#include "Platform/AtspiBus.h"

#include "Support/Clock.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QUuid>
#include <algorithm>

Q_LOGGING_CATEGORY(lcAtspiBus, "quillanthor.platform.atspi", QtWarningMsg)

namespace {
const QString atspiRegistryService = QStringLiteral("org.a11y.atspi.Registry");
const QString atspiRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString atspiPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr qsizetype atspiRememberedProcesses = 4096;

QDBusArgument atspiArgumentOf(const QVariant &value)
{
    return value.value<QDBusArgument>();
}

bool isAtspiArgument(const QVariant &value, const char *signature)
{
    return value.userType() == qMetaTypeId<QDBusArgument>()
        && atspiArgumentOf(value).currentSignature() == QLatin1String(signature);
}

AtspiObject readAtspiReference(const QDBusArgument &argument)
{
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    return AtspiObject{service, path.path()};
}
} // namespace

AtspiBus::AtspiBus(Clock &clock, QDBusConnection sessionBus)
    : m_clock(clock)
    , m_session(std::move(sessionBus))
    , m_connectionName(QStringLiteral("quillanthor-atspi-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

std::unique_ptr<AtspiBus> AtspiBus::atAddress(Clock &clock, const QString &address)
{
    auto bus = std::make_unique<AtspiBus>(clock, QDBusConnection(QString()));
    bus->m_fixedAddress = address;
    return bus;
}

AtspiBus::~AtspiBus()
{
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtspiBus::isReachable()
{
    if (m_connected)
        return true;
    if (m_clock.uptime() < m_nextAttempt)
        return false;
    if (connectToBus())
        return true;
    m_nextAttempt = m_clock.uptime() + m_retryDelay;
    m_retryDelay = std::min(m_retryDelay * 2, longestRetrySeconds);
    return false;
}

std::optional<QString> AtspiBus::busAddress()
{
    if (!m_fixedAddress.isEmpty())
        return m_fixedAddress;
    const QString fromEnvironment = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!m_session.isConnected())
        return std::nullopt;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    // The launcher may be started for this call; give it longer than a peer's call.
    const QDBusMessage reply = m_session.call(ask, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const QString address = reply.arguments().constFirst().toString();
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

bool AtspiBus::connectToBus()
{
    const std::optional<QString> address = busAddress();
    if (address) {
        QDBusConnection bus = QDBusConnection::connectToBus(*address, m_connectionName);
        if (bus.isConnected()) {
            m_connected = true;
            m_address = *address;
            qCInfo(lcAtspiBus) << "accessibility bus connected";
            return true;
        }
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    if (!m_announced) {
        m_announced = true;
        qCWarning(lcAtspiBus).noquote()
            << "accessibility bus (AT-SPI) not reachable: meeting controls and chat drivers cannot read other "
               "applications. Install at-spi2-core and turn accessibility on (GNOME: Settings > Accessibility, or "
               "gsettings set org.gnome.desktop.interface toolkit-accessibility true); Qt applications need "
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, Chromium and Electron ones --force-renderer-accessibility";
    }
    return false;
}

bool AtspiBus::isQuiet(const QString &service) const
{
    const auto found = m_quietUntil.constFind(service);
    return found != m_quietUntil.constEnd() && m_clock.uptime() < *found;
}

std::optional<QDBusMessage> AtspiBus::call(const AtspiObject &object, const QString &interface, const QString &method,
                                           const QVariantList &arguments)
{
    std::optional<PendingCall> pending = send(object, interface, method, arguments);
    if (!pending)
        return std::nullopt;
    return receive(*pending);
}

std::optional<AtspiBus::PendingCall> AtspiBus::send(const AtspiObject &object, const QString &interface,
                                                    const QString &method, const QVariantList &arguments)
{
    if (object.isNull() || !isReachable() || isQuiet(object.service))
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    return PendingCall{QDBusConnection(m_connectionName).asyncCall(message, callTimeoutMs), object.service, method};
}

std::optional<QDBusMessage> AtspiBus::receive(PendingCall &pending, bool markQuiet)
{
    // Blocks this thread only: QtDBus reads the socket on its own thread, and the call's own
    // time limit ends the wait.
    pending.call.waitForFinished();
    const QDBusMessage reply = pending.call.reply();
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || error == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        if (markQuiet && !isQuiet(pending.service)) {
            qCWarning(lcAtspiBus).noquote() << "accessibility peer" << pending.service << "did not answer"
                                            << pending.method << "in time; left alone for" << quietPeerSeconds << "s";
            m_quietUntil.insert(pending.service, m_clock.uptime() + quietPeerSeconds);
        }
    } else if (error == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
        m_connected = false;
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    return std::nullopt;
}

std::optional<QVariant> AtspiBus::firstArgument(const std::optional<QDBusMessage> &reply)
{
    if (!reply || reply->arguments().size() != 1)
        return std::nullopt;
    return reply->arguments().constFirst();
}

std::optional<QVariant> AtspiBus::propertyValue(const std::optional<QDBusMessage> &reply)
{
    const std::optional<QVariant> argument = firstArgument(reply);
    if (!argument)
        return std::nullopt;
    const QVariant wrapped = *argument;
    if (wrapped.userType() != qMetaTypeId<QDBusVariant>())
        return std::nullopt;
    return wrapped.value<QDBusVariant>().variant();
}

std::optional<QVariant> AtspiBus::property(const AtspiObject &object, const QString &interface, const QString &name)
{
    return propertyValue(call(object, atspiPropertiesInterface, QStringLiteral("Get"), {interface, name}));
}

std::optional<AtspiBus::PendingCall> AtspiBus::sendPropertyRead(const AtspiObject &object, const QString &interface,
                                                                const QString &name)
{
    return send(object, atspiPropertiesInterface, QStringLiteral("Get"), {interface, name});
}

std::optional<QVariantMap> AtspiBus::properties(const AtspiObject &object, const QString &interface)
{
    const std::optional<QDBusMessage> reply = call(object, atspiPropertiesInterface, QStringLiteral("GetAll"), {interface});
    if (!reply || reply->arguments().size() != 1 || !isAtspiArgument(reply->arguments().constFirst(), "a{sv}"))
        return std::nullopt;
    QVariantMap map;
    atspiArgumentOf(reply->arguments().constFirst()) >> map;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->userType() == qMetaTypeId<QDBusVariant>())
            *it = it->value<QDBusVariant>().variant();
    }
    return map;
}

QList<AtspiObject> AtspiBus::applications()
{
    const std::optional<QDBusMessage> reply =
        call(AtspiObject{atspiRegistryService, atspiRootPath}, AtspiInterface::accessible, QStringLiteral("GetChildren"));
    if (!reply || reply->arguments().size() != 1)
        return {};
    return objectReferences(reply->arguments().constFirst()).value_or(QList<AtspiObject>());
}

std::optional<qint32> AtspiBus::processOf(const QString &service)
{
    if (const auto known = m_processes.constFind(service); known != m_processes.constEnd())
        return *known;
    if (!isReachable())
        return std::nullopt;
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    ask.setArguments({service});
    const QDBusMessage reply = QDBusConnection(m_connectionName).call(ask, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    bool ok = false;
    const qint32 pid = qint32(reply.arguments().constFirst().toUInt(&ok));
    if (!ok || pid <= 0)
        return std::nullopt;
    if (m_processes.size() >= atspiRememberedProcesses)
        m_processes.clear();
    m_processes.insert(service, pid);
    return pid;
}

std::optional<AtspiObject> AtspiBus::objectReference(const QVariant &argument)
{
    if (!isAtspiArgument(argument, "(so)"))
        return std::nullopt;
    return readAtspiReference(atspiArgumentOf(argument));
}

std::optional<QList<AtspiObject>> AtspiBus::objectReferences(const QVariant &argument)
{
    if (!isAtspiArgument(argument, "a(so)"))
        return std::nullopt;
    const QDBusArgument list = atspiArgumentOf(argument);
    QList<AtspiObject> objects;
    list.beginArray();
    while (!list.atEnd())
        objects.append(readAtspiReference(list));
    list.endArray();
    return objects;
}

std::optional<QList<quint32>> AtspiBus::unsignedList(const QVariant &argument)
{
    if (!isAtspiArgument(argument, "au"))
        return std::nullopt;
    const QDBusArgument list = atspiArgumentOf(argument);
    QList<quint32> values;
    list.beginArray();
    while (!list.atEnd()) {
        quint32 value = 0;
        list >> value;
        values.append(value);
    }
    list.endArray();
    return values;
}

std::optional<QHash<QString, QString>> AtspiBus::textMap(const QVariant &argument)
{
    if (!isAtspiArgument(argument, "a{ss}"))
        return std::nullopt;
    const QDBusArgument map = atspiArgumentOf(argument);
    QHash<QString, QString> values;
    map.beginMap();
    while (!map.atEnd()) {
        QString key;
        QString value;
        map.beginMapEntry();
        map >> key >> value;
        map.endMapEntry();
        values.insert(key, value);
    }
    map.endMap();
    return values;
}

std::optional<QList<qint32>> AtspiBus::integers(const QVariant &argument, int count)
{
    const QByteArray signature = QByteArray("(") + QByteArray(count, 'i') + QByteArray(")");
    if (!isAtspiArgument(argument, signature.constData()))
        return std::nullopt;
    const QDBusArgument structure = atspiArgumentOf(argument);
    QList<qint32> values;
    structure.beginStructure();
    for (int i = 0; i < count; ++i) {
        qint32 value = 0;
        structure >> value;
        values.append(value);
    }
    structure.endStructure();
    return values;
}

std::optional<QList<QStringList>> AtspiBus::actionTriples(const QVariant &argument)
{
    if (!isAtspiArgument(argument, "a(sss)"))
        return std::nullopt;
    const QDBusArgument list = atspiArgumentOf(argument);
    QList<QStringList> actions;
    list.beginArray();
    while (!list.atEnd()) {
        QString name;
        QString localized;
        QString keys;
        list.beginStructure();
        list >> name >> localized >> keys;
        list.endStructure();
        actions.append({name, keys});
    }
    list.endArray();
    return actions;
}
