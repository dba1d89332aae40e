/*
 * Simulates the mobile-device backend from a script. attach(), detach() and update() fill a table
 * of Phone records keyed by identifier, and each backend call finds its phone through the Handle
 * inside the DeviceRef. Calls made by the code under test go into a log under one mutex, so a test
 * thread can read the log while callbacks run elsewhere. Trust is modelled by counting connect()
 * calls per phone. Battery values are answered only inside a session that startSession() opened.
 */
#include "Platform/ScriptedMobileDevice.h"

// Carries only the identifier. The phone's data is looked up on every call, so update() also
// affects handles that were handed out earlier.
class ScriptedMobileDevice::Handle final : public MobileDeviceBackend::Device
{
public:
    explicit Handle(QString identifier) : identifier(std::move(identifier)) {}
    QString identifier;
};

// `frameworkPresent` decides what open() answers, and has() reports every operation missing when
// it is false.
ScriptedMobileDevice::ScriptedMobileDevice(bool frameworkPresent) : m_present(frameworkPresent)
{
}

// has() reports these operations as absent even when the framework is present.
void ScriptedMobileDevice::remove(Operation operation)
{
    m_missing.insert(operation);
}

// Resets the reading count to 0, so attaching the same identifier again restarts its trust
// countdown. The lock is released before the callback, because the subscriber may call back into
// methods that take the non-recursive mutex.
void ScriptedMobileDevice::attach(const Phone &phone)
{
    {
        QMutexLocker locker(&m_lock);
        m_phones.insert(phone.identifier, phone);
        m_readings.insert(phone.identifier, 0);
    }
    if (m_callback)
        m_callback(std::make_shared<Handle>(phone.identifier), messageAttached);
}

// Leaves the phone and its count in place. Each message carries a new Handle.
void ScriptedMobileDevice::detach(const QString &identifier)
{
    if (m_callback)
        m_callback(std::make_shared<Handle>(identifier), messageDetached);
}

// Sends no message and keeps the reading count.
void ScriptedMobileDevice::update(const Phone &phone)
{
    QMutexLocker locker(&m_lock);
    m_phones.insert(phone.identifier, phone);
}

QStringList ScriptedMobileDevice::calls() const
{
    QMutexLocker locker(&m_lock);
    return m_calls;
}

void ScriptedMobileDevice::clearCalls()
{
    QMutexLocker locker(&m_lock);
    m_calls.clear();
}

// An unknown identifier gives 0.
int ScriptedMobileDevice::readings(const QString &identifier) const
{
    QMutexLocker locker(&m_lock);
    return m_readings.value(identifier);
}

// A call without a Handle (such as NotificationSubscribe) is logged by name alone. Otherwise the
// identifier is appended, as in "Connect abc".
void ScriptedMobileDevice::record(const QString &call, const DeviceRef &device)
{
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    QMutexLocker locker(&m_lock);
    m_calls.append(handle ? call + QLatin1Char(' ') + handle->identifier : call);
}

// A foreign or empty DeviceRef yields a default Phone with an empty identifier.
ScriptedMobileDevice::Phone ScriptedMobileDevice::phoneOf(const DeviceRef &device) const
{
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    QMutexLocker locker(&m_lock);
    return handle ? m_phones.value(handle->identifier) : Phone{};
}

// phoneOf() takes and releases the lock before this function takes it. With trustAfterReadings 2,
// the second connect leaves 2, which is not above 2, and the third connect gives trust. A value of
// 0 trusts after the first connect, and -1 never trusts.
bool ScriptedMobileDevice::trustedNow(const DeviceRef &device) const
{
    const Phone phone = phoneOf(device);
    QMutexLocker locker(&m_lock);
    return phone.trustAfterReadings >= 0 && m_readings.value(phone.identifier) > phone.trustAfterReadings;
}

bool ScriptedMobileDevice::open()
{
    m_openTried = true;
    return m_present;
}

bool ScriptedMobileDevice::has(Operation operation)
{
    return m_present && !m_missing.contains(operation);
}

// The callback is kept only when the scripted result is 0, so a failed subscription receives no
// messages.
int ScriptedMobileDevice::notificationSubscribe(Callback callback)
{
    record(QStringLiteral("NotificationSubscribe"), {});
    if (m_subscribeResult == 0)
        m_callback = std::move(callback);
    return m_subscribeResult;
}

std::optional<QString> ScriptedMobileDevice::copyDeviceIdentifier(const DeviceRef &device)
{
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    if (!handle || handle->identifier.isEmpty())
        return std::nullopt;
    return handle->identifier;
}

// A foreign handle gives 0. A Handle for an unknown phone falls back to a default Phone, which is
// USB.
int ScriptedMobileDevice::interfaceType(const DeviceRef &device)
{
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    QMutexLocker locker(&m_lock);
    return handle ? m_phones.value(handle->identifier, Phone{}).interfaceType : 0;
}

// A reading is counted even when the connect fails; an unknown device is counted under the empty
// identifier.
int ScriptedMobileDevice::connect(const DeviceRef &device)
{
    record(QStringLiteral("Connect"), device);
    const Phone phone = phoneOf(device);
    QMutexLocker locker(&m_lock);
    m_readings[phone.identifier] += 1;
    return phone.connects ? 0 : -1;
}

QVariant ScriptedMobileDevice::copyValue(const DeviceRef &device, const std::optional<QString> &domain,
                                         const QString &key)
{
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    // The session flag is read in its own lock scope, because record() takes the lock as well. A
    // log entry reads "CopyValue(session) BatteryIsCharging abc" inside a session and "CopyValue
    // DeviceName abc" outside one.
    bool inSession = false;
    {
        QMutexLocker locker(&m_lock);
        inSession = handle && m_inSession.value(handle->identifier);
    }
    record(QStringLiteral("CopyValue%1 %2").arg(inSession ? QStringLiteral("(session)") : QString(), key), device);
    const Phone phone = phoneOf(device);
    // An empty name or product type is answered as a null value, as if the key were unknown.
    if (!domain) {
        if (key == QLatin1String("DeviceName"))
            return phone.name.isEmpty() ? QVariant() : QVariant(phone.name);
        if (key == QLatin1String("ProductType"))
            return phone.productType.isEmpty() ? QVariant() : QVariant(phone.productType);
        if (key == QLatin1String("DeviceEnclosureColor"))
            return phone.enclosureColor;
        return {};
    }
    // Battery keys need the battery domain, an open session and a phone that reports its level.
    if (*domain != QLatin1String("com.apple.mobile.battery") || !inSession || !phone.reportsLevel)
        return {};
    if (key == QLatin1String("BatteryCurrentCapacity"))
        return QVariant(qint64(phone.level));
    if (key == QLatin1String("BatteryIsCharging"))
        return QVariant(phone.isCharging);
    return {};
}

// Neither pairing check counts a reading; only connect() moves a phone towards trust.
bool ScriptedMobileDevice::isPaired(const DeviceRef &device)
{
    record(QStringLiteral("IsPaired"), device);
    return trustedNow(device);
}

int ScriptedMobileDevice::validatePairing(const DeviceRef &device)
{
    record(QStringLiteral("ValidatePairing"), device);
    return trustedNow(device) ? 0 : -1;
}

// Always succeeds. The flag is kept per identifier, so every handle of that phone sees the
// session.
int ScriptedMobileDevice::startSession(const DeviceRef &device)
{
    record(QStringLiteral("StartSession"), device);
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    QMutexLocker locker(&m_lock);
    if (handle)
        m_inSession.insert(handle->identifier, true);
    return 0;
}

void ScriptedMobileDevice::stopSession(const DeviceRef &device)
{
    record(QStringLiteral("StopSession"), device);
    const auto *handle = dynamic_cast<const Handle *>(device.get());
    QMutexLocker locker(&m_lock);
    if (handle)
        m_inSession.insert(handle->identifier, false);
}

// Only logged: the session flag is left as it is.
void ScriptedMobileDevice::disconnect(const DeviceRef &device)
{
    record(QStringLiteral("Disconnect"), device);
}
