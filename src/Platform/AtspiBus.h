#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QHash>
#include <QLoggingCategory>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

// The AT-SPI interfaces the tree speaks, by their bus names.
namespace AtspiInterface {
inline const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
inline const QString component = QStringLiteral("org.a11y.atspi.Component");
inline const QString action = QStringLiteral("org.a11y.atspi.Action");
inline const QString text = QStringLiteral("org.a11y.atspi.Text");
inline const QString editableText = QStringLiteral("org.a11y.atspi.EditableText");
inline const QString value = QStringLiteral("org.a11y.atspi.Value");
// Component's coordinate type for places on the screen.
inline constexpr quint32 screenCoordinates = 0;
} // namespace AtspiInterface

class Clock;

Q_DECLARE_LOGGING_CATEGORY(lcAtspiBus)

// One object on the accessibility bus: the connection that serves it and its path.
struct AtspiObject
{
    QString service;
    QString path;

    bool isNull() const { return service.isEmpty() || path.isEmpty() || path == QLatin1String("/org/a11y/atspi/null"); }
    bool operator==(const AtspiObject &) const = default;
};

inline size_t qHash(const AtspiObject &object, size_t seed = 0)
{
    return qHashMulti(seed, object.service, object.path);
}

// The desktop's accessibility bus (AT-SPI 2): where it is, and calls on it that never wait long.
//
// Contract:
// - The bus is found on first use: the address it was made with (atAddress), else
//   AT_SPI_BUS_ADDRESS when set, else org.a11y.Bus.GetAddress on the session bus. When that fails
//   the bus is looked for again only on use and after a growing pause (30 s doubling to 10 min),
//   never on a timer.
// - Every call blocks the calling thread for at most `callTimeoutMs`. A peer that lets a call time
//   out is left alone for `quietPeerSeconds`: calls to it fail at once meanwhile, so one hung
//   application costs one time-out, not one per element.
// - Replies are type-checked: a reply of another shape is a failed call.
// - One thread only, the one that uses it (it keeps caches of peers without locks). Each bus has
//   a connection of its own, so another thread can have another AtspiBus on the same bus.
class AtspiBus
{
public:
    static constexpr int callTimeoutMs = 250;
    static constexpr double quietPeerSeconds = 10;
    static constexpr double firstRetrySeconds = 30;
    static constexpr double longestRetrySeconds = 600;

    // `clock` paces the retries and the quiet peers; `sessionBus` is where org.a11y.Bus lives.
    AtspiBus(Clock &clock, QDBusConnection sessionBus);
    // The accessibility bus at `address` (what another AtspiBus's address() says).
    static std::unique_ptr<AtspiBus> atAddress(Clock &clock, const QString &address);
    ~AtspiBus();

    // Whether the accessibility bus is connected (connecting first when it is time to try).
    bool isReachable();
    // The address of the bus it connected to last (empty before a connection).
    QString address() const { return m_address; }

    // A method call; nothing when it fails, times out or the peer is quiet.
    std::optional<QDBusMessage> call(const AtspiObject &object, const QString &interface, const QString &method,
                                     const QVariantList &arguments = {});
    // A call sent without waiting, so many can be on their way at once; receive() waits for its
    // answer (within the same time limit, counted from the sending). A time-out leaves the peer
    // alone only when `markQuiet`: calls sent in a batch queue behind each other, so a batch's
    // late answer says less than a single call's.
    struct PendingCall
    {
        QDBusPendingCall call;
        QString service;
        QString method;
    };
    std::optional<PendingCall> send(const AtspiObject &object, const QString &interface, const QString &method,
                                    const QVariantList &arguments = {});
    std::optional<QDBusMessage> receive(PendingCall &pending, bool markQuiet = true);
    std::optional<PendingCall> sendPropertyRead(const AtspiObject &object, const QString &interface,
                                                const QString &name);
    // The value of a property read's reply, unwrapped from its variant.
    static std::optional<QVariant> propertyValue(const std::optional<QDBusMessage> &reply);
    // The one argument of a method's reply; nothing for no reply or another count.
    static std::optional<QVariant> firstArgument(const std::optional<QDBusMessage> &reply);

    // One property (org.freedesktop.DBus.Properties.Get), unwrapped from its variant.
    std::optional<QVariant> property(const AtspiObject &object, const QString &interface, const QString &name);
    // Every property of an interface (GetAll).
    std::optional<QVariantMap> properties(const AtspiObject &object, const QString &interface);

    // The applications the registry lists, as their root objects.
    QList<AtspiObject> applications();
    // The process behind a connection of the bus (kept: a connection name is never reused).
    std::optional<qint32> processOf(const QString &service);

    // Typed readers of one reply argument; nothing for another shape.
    static std::optional<AtspiObject> objectReference(const QVariant &argument);
    static std::optional<QList<AtspiObject>> objectReferences(const QVariant &argument);
    static std::optional<QList<quint32>> unsignedList(const QVariant &argument);
    static std::optional<QHash<QString, QString>> textMap(const QVariant &argument);
    static std::optional<QList<qint32>> integers(const QVariant &argument, int count);
    // Action.GetActions: each action's name and key binding.
    static std::optional<QList<QStringList>> actionTriples(const QVariant &argument);

private:
    bool connectToBus();
    std::optional<QString> busAddress();
    bool isQuiet(const QString &service) const;

    Clock &m_clock;
    QDBusConnection m_session;
    QString m_connectionName;
    QString m_fixedAddress;
    QString m_address;
    bool m_connected = false;
    double m_nextAttempt = 0;
    double m_retryDelay = firstRetrySeconds;
    bool m_announced = false;
    QHash<QString, double> m_quietUntil;
    QHash<QString, qint32> m_processes;
};
