/*
 * Tracks cable-attached phones for the notch: start() subscribes to backend attach and detach
 * messages, which are re-posted to the main thread and land in deviceEvent. Each attached phone,
 * keyed by phoneKey, gets a Reader whose generation number ties asynchronous readings to it.
 * readOnce runs query on the single-thread pool (or inline), and handleReading publishes the
 * result through setPhone and schedules another try on the Scheduler until a trusted reading has a
 * level. m_devices, m_readers and m_phones are touched only on the main thread; the pool thread
 * sees only the backend and a copied DeviceRef.
 */
#include "Devices/SystemPhoneLink.h"

#include "Notch/Views/PhoneCard.h"
#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/StatusColors.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcPhoneLink, "quillanthor.devices.phonelink", QtWarningMsg)

namespace {

using Operation = MobileDeviceBackend::Operation;

// Log lines show only the key's last six characters; a key shorter than six comes back whole.
QString lastSix(const QString &key)
{
    return key.right(6);
}

// Only a value that already holds a QString counts, so a numeric or missing value yields nullopt
// instead of a converted text.
std::optional<QString> textOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return value.toString();
}

bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Accepts only the numeric types listed in isNumber (not bool or strings), truncates toward zero
// and saturates: 57.9 gives 57, 3e10 gives INT_MAX, and NaN or infinity give nullopt.
std::optional<int> integerOf(const QVariant &value)
{
    if (!isNumber(value))
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::nullopt;
    return int(std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

SystemPhoneLink::SystemPhoneLink(std::unique_ptr<MobileDeviceBackend> backend, Scheduler &scheduler,
                                 Threading threading, QObject *parent)
    : QObject(parent),
      m_backend(std::move(backend)),
      m_scheduler(scheduler),
      m_threading(threading),
      m_history(diaryCap, QStringLiteral("HH:mm:ss"), scheduler)
{
    // One thread means readings of all phones run one after another, never two backend queries at
    // once.
    m_queue.setMaxThreadCount(1);
    // A timeout of -1 keeps that thread alive between readings instead of letting it expire.
    m_queue.setExpiryTimeout(-1);
}

SystemPhoneLink::~SystemPhoneLink()
{
    // Pending retry timers are cancelled first so none fires into a half-destroyed link.
    for (const Reader &reader : std::as_const(m_readers))
        m_scheduler.cancel(reader.sleep);
    // Blocks until a query under way returns; members such as m_backend are destroyed only after
    // this body, so the worker never uses a freed backend.
    m_queue.waitForDone();
}

std::unique_ptr<PhoneLink> PhoneLink::create(Scheduler &scheduler)
{
    auto link = std::make_unique<SystemPhoneLink>(MobileDeviceBackend::createDefault(), scheduler);
    link->publishTo(DeviceCardFeed::shared());
    return link;
}

void SystemPhoneLink::publishTo(DeviceCardFeed &feed)
{
    // The feed may outlive the link; the weak pointer makes its lookup answer nothing once the
    // link is gone.
    QPointer<SystemPhoneLink> self(this);
    feed.setPhoneLookup([self](const std::optional<QString> &serial) -> std::optional<PhoneInfo> {
        if (!self)
            return std::nullopt;
        return self->info(serial);
    });
    connect(this, &SystemPhoneLink::phonesChanged, &feed, &DeviceCardFeed::notifyPhonesChanged);
}

// For example "a1-b2" becomes "A1B2", so serials written with or without dashes and in either case
// meet the same key.
QString SystemPhoneLink::phoneKey(const QString &identifier)
{
    QString key = identifier;
    key.remove(QLatin1Char('-'));
    return key.toUpper();
}

void SystemPhoneLink::start()
{
    // m_subscribed is set after any subscribe call, whatever its result, so a second start() never
    // subscribes again; a start that fails the readiness check below leaves it false and can be
    // retried.
    if (m_subscribed)
        return;
    // open() is tried first, then all four operations must be present; if any is missing nothing
    // is subscribed.
    const bool ready = m_backend->open() && m_backend->has(Operation::notificationSubscribe)
        && m_backend->has(Operation::connect) && m_backend->has(Operation::copyValue)
        && m_backend->has(Operation::copyDeviceIdentifier);
    if (!ready) {
        log(QStringLiteral("MobileDevice non disponibile"));
        return;
    }
    QPointer<SystemPhoneLink> self(this);
    // The callback may run off the main thread: it drops null devices and every message other than
    // attach or detach, then posts the event to the main thread, checking that the link still
    // exists both before posting and when the event runs.
    const int result = m_backend->notificationSubscribe([self](const DeviceRef &device, int message) {
        if (!device
            || (message != MobileDeviceBackend::messageAttached && message != MobileDeviceBackend::messageDetached))
            return;
        QObject *target = self.data();
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target,
            [self, device, message] {
                if (self)
                    self->deviceEvent(device, message == MobileDeviceBackend::messageAttached);
            },
            Qt::QueuedConnection);
    });
    m_subscribed = true;
    // Zero is the backend's success code; isRunningChanged fires only when the value actually
    // changes.
    const bool running = result == 0;
    if (running != m_isRunning) {
        m_isRunning = running;
        Q_EMIT isRunningChanged();
    }
    log(running ? QStringLiteral("in ascolto") : QStringLiteral("errore %1").arg(qint32(result)));
}

void SystemPhoneLink::deviceEvent(const DeviceRef &device, bool attached)
{
    if (!m_backend->has(Operation::copyDeviceIdentifier))
        return;
    const std::optional<QString> identifier = m_backend->copyDeviceIdentifier(device);
    if (!identifier)
        return;
    const QString key = phoneKey(*identifier);
    // When the backend can report an interface type, anything not on USB is ignored; without that
    // operation every device is accepted.
    if (m_backend->has(Operation::getInterfaceType)
        && m_backend->interfaceType(device) != MobileDeviceBackend::interfaceUsb)
        return;
    // A repeated attach for the same key replaces the stored device and, through startReader,
    // cancels the old reader and begins a new generation.
    if (attached) {
        m_devices.insert(key, device);
        log(QStringLiteral("collegato ") + lastSix(key));
        startReader(key);
        return;
    }
    // A detach for a key never attached is ignored. Otherwise the device is forgotten, the
    // published phone removed (signalling if one was there), the retry timer cancelled and the
    // reader entry dropped.
    if (!m_devices.contains(key))
        return;
    m_devices.remove(key);
    setPhone(key, std::nullopt);
    cancelReader(key);
    m_readers.remove(key);
    log(QStringLiteral("scollegato ") + lastSix(key));
}

bool SystemPhoneLink::isReading(const QString &key) const
{
    const auto it = m_readers.constFind(key);
    // False both when there is no reader and when its reader has finished, whether by success or
    // by running out of attempts.
    return it != m_readers.constEnd() && !it->finished;
}

void SystemPhoneLink::startReader(const QString &key)
{
    cancelReader(key);
    Reader reader;
    // Generations only grow from 1, so each restart gets a number no earlier reading can carry.
    reader.generation = m_nextGeneration++;
    m_readers.insert(key, reader);
    readOnce(key, reader.generation);
}

void SystemPhoneLink::cancelReader(const QString &key)
{
    auto it = m_readers.find(key);
    if (it == m_readers.end())
        return;
    m_scheduler.cancel(it->sleep);
    it->sleep = 0;
    it->finished = true;
    it->generation = 0; // a reading still under way finds no reader of its generation
}

void SystemPhoneLink::readOnce(const QString &key, quint64 generation)
{
    const auto it = m_readers.constFind(key);
    // A reading is skipped when its reader was replaced or cancelled, or the phone is no longer
    // attached.
    if (it == m_readers.constEnd() || it->generation != generation || !m_devices.contains(key))
        return;
    const DeviceRef device = m_devices.value(key);
    // inlineCalls runs the query synchronously on the caller and handles it at once.
    if (m_threading == Threading::inlineCalls) {
        handleReading(key, generation, query(*m_backend, device));
        return;
    }
    QPointer<SystemPhoneLink> self(this);
    // A raw pointer is captured because the destructor waits for the pool, so the backend outlives
    // every queued task.
    MobileDeviceBackend *backend = m_backend.get();
    // The query runs on the pool thread; only its PhoneInfo result is posted back to the main
    // thread for handleReading.
    m_queue.start([self, backend, device, key, generation] {
        const PhoneInfo info = query(*backend, device);
        QObject *target = self.data();
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target,
            [self, key, generation, info] {
                if (self)
                    self->handleReading(key, generation, info);
            },
            Qt::QueuedConnection);
    });
}

void SystemPhoneLink::handleReading(const QString &key, quint64 generation, const PhoneInfo &info)
{
    auto it = m_readers.find(key);
    // Discards a result whose reader was restarted or cancelled while the query ran, or whose
    // phone was detached meanwhile.
    if (it == m_readers.end() || it->generation != generation || !m_devices.contains(key))
        return;
    // Every reading is published, including partial ones from an untrusted phone carrying only
    // name, model and colour.
    setPhone(key, info);
    if (info.trusted && info.level) {
        it->finished = true;
        log(QStringLiteral("letto %1: %2%").arg(lastSix(key)).arg(*info.level));
        return;
    }
    // Otherwise retry after readInterval seconds. The first reading runs with attempts 0; each
    // timer adds one before reading, so readings 2 to 30 run with attempts 1 to 29, and the timer
    // that brings attempts to 30 stops without reading.
    it->sleep = m_scheduler.after(readInterval, this, [this, key, generation] {
        auto reader = m_readers.find(key);
        if (reader == m_readers.end() || reader->generation != generation)
            return;
        // Cleared because the timer has fired, so a later cancelReader doesn't cancel a spent id.
        reader->sleep = 0;
        reader->attempts += 1;
        if (reader->attempts >= maxReadings) {
            reader->finished = true;
            log(lastSix(key) + QStringLiteral(": nessuna autorizzazione"));
            return;
        }
        readOnce(key, generation);
    });
}

void SystemPhoneLink::setPhone(const QString &key, const std::optional<PhoneInfo> &info)
{
    // Signals only on a real change: removing an absent phone or storing a value equal to the
    // stored one stays silent.
    const auto it = m_phones.constFind(key);
    if (!info) {
        if (it == m_phones.constEnd())
            return;
        m_phones.remove(key);
    } else {
        if (it != m_phones.constEnd() && *it == *info)
            return;
        m_phones.insert(key, *info);
    }
    Q_EMIT phonesChanged();
}

std::optional<PhoneInfo> SystemPhoneLink::info(const std::optional<QString> &serial) const
{
    // A serial is normalised with phoneKey, so "a1-b2" finds the phone keyed "A1B2"; an unknown
    // serial gives nothing even when just one phone is known.
    if (serial) {
        const auto it = m_phones.constFind(phoneKey(*serial));
        if (it != m_phones.constEnd())
            return *it;
        return std::nullopt;
    }
    if (m_phones.size() == 1)
        return *m_phones.constBegin();
    return std::nullopt;
}

PhoneInfo SystemPhoneLink::query(MobileDeviceBackend &backend, const DeviceRef &device)
{
    PhoneInfo info;
    // Without a successful connect the result is an empty, untrusted PhoneInfo, and no disconnect
    // is attempted.
    if (!backend.has(Operation::connect) || backend.connect(device) != 0)
        return info;
    const bool canCopy = backend.has(Operation::copyValue);
    const auto copy = [&](const std::optional<QString> &domain, const QString &key) {
        return backend.copyValue(device, domain, key);
    };
    if (canCopy) {
        info.name = textOf(copy(std::nullopt, QStringLiteral("DeviceName")));
        info.productType = textOf(copy(std::nullopt, QStringLiteral("ProductType")));
        info.enclosureColor = textOf(copy(std::nullopt, QStringLiteral("DeviceEnclosureColor")));
        // When the colour isn't text, it is read again and a numeric answer is kept as its decimal
        // string.
        if (!info.enclosureColor) {
            const QVariant color = copy(std::nullopt, QStringLiteral("DeviceEnclosureColor"));
            if (const std::optional<int> number = integerOf(color))
                info.enclosureColor = QString::number(*number);
        }
    }
    const bool canPair = backend.has(Operation::isPaired) && backend.has(Operation::validatePairing)
        && backend.has(Operation::startSession);
    // Each pairing step runs only if the previous one succeeded; zero means success for
    // validatePairing and startSession.
    if (canPair && backend.isPaired(device) && backend.validatePairing(device) == 0
        && backend.startSession(device) == 0) {
        info.trusted = true;
        if (canCopy) {
            // Name and model are read again inside the session only if the read before it gave
            // nothing.
            if (!info.name)
                info.name = textOf(copy(std::nullopt, QStringLiteral("DeviceName")));
            if (!info.productType)
                info.productType = textOf(copy(std::nullopt, QStringLiteral("ProductType")));
            info.level = integerOf(copy(batteryDomain, QStringLiteral("BatteryCurrentCapacity")));
            const QVariant charging = copy(batteryDomain, QStringLiteral("BatteryIsCharging"));
            // Charging accepts a bool or any number, nonzero meaning charging; other types leave
            // isCharging empty.
            if (charging.metaType() == QMetaType::fromType<bool>() || isNumber(charging))
                info.isCharging = charging.toDouble() != 0;
        }
        // The session is stopped only on the path that started it; disconnect below follows every
        // successful connect.
        if (backend.has(Operation::stopSession))
            backend.stopSession(device);
    }
    if (backend.has(Operation::disconnect))
        backend.disconnect(device);
    return info;
}

void SystemPhoneLink::log(const QString &line)
{
    qCDebug(lcPhoneLink) << line;
    // Each line goes both to the debug category and to m_history, which was built with diaryCap.
    m_history.add(line);
}

NotchNotification SystemPhoneLink::makeNotification(const PhoneConnection &connection)
{
    // Falls back to the "iphone" symbol when the connection carries none, tinted with the status
    // green.
    NotchNotification card(QStringLiteral("USB"), connection.device.name,
                           QCoreApplication::translate("PhoneCard", "Collegato via cavo"),
                           NotchNotification::Icon::symbol(connection.device.symbol.value_or(QStringLiteral("iphone")),
                                                           StatusColors::green()));
    card.kind = NotchNotification::Kind::phone;
    card.phone = connection;
    return card;
}

QString SystemPhoneLink::pictureNote(const PhoneInfo &info) const
{
    if (!info.productType)
        return QStringLiteral("?");
    // Strips "iPhone" from the product type, so "iPhone14,2" asks for the photo of model "14,2".
    const QString model = QString(*info.productType).remove(QStringLiteral("iPhone"));
    // A photo counts only when its picture is there to draw (none ships with the application).
    const std::optional<QString> photo = PhoneCard::modelPhoto(model);
    if (photo && PhoneCard::photo(*photo))
        return QStringLiteral("foto ") + *photo;
    // Without a usable photo the system device image is tried, and failing that the model's symbol
    // name is reported.
    if (PhoneCard::deviceImage(*info.productType, info.enclosureColor))
        return QStringLiteral("nessuna foto, icona di sistema");
    return QStringLiteral("nessuna foto né icona di sistema, simbolo ") + PhoneCard::modelSymbol(info.productType);
}

QString SystemPhoneLink::diagnostics()
{
    const bool found = m_backend->open(); // opens the framework when it wasn't tried yet
    QString text = QStringLiteral("iPhone via cavo (MobileDevice): ")
        + (!found            ? QStringLiteral("framework non trovato")
               : m_isRunning ? QStringLiteral("attivo")
                             : QStringLiteral("non attivo"));
    const auto unknown = QStringLiteral("?");
    // One line per published phone, keyed by the last six characters and with "?" for each field
    // not read.
    for (auto it = m_phones.constBegin(); it != m_phones.constEnd(); ++it) {
        const PhoneInfo &info = it.value();
        text += QStringLiteral("\n  ") + lastSix(it.key()) + QStringLiteral(": ") + info.name.value_or(unknown)
            + QStringLiteral(", modello ") + info.productType.value_or(unknown) + QStringLiteral(" (")
            + pictureNote(info) + QStringLiteral("), colore ") + info.enclosureColor.value_or(unknown)
            + QStringLiteral(", batteria ") + (info.level ? QString::number(*info.level) + QLatin1Char('%') : unknown)
            + QStringLiteral(", in carica ")
            + (info.isCharging ? (*info.isCharging ? QStringLiteral("sì") : QStringLiteral("no")) : unknown)
            + QStringLiteral(", autorizzato ") + (info.trusted ? QStringLiteral("sì") : QStringLiteral("no"));
    }
    // The recent log lines follow the phone lines.
    for (const QString &line : m_history.lines())
        text += QStringLiteral("\n  ") + line;
    return text;
}
