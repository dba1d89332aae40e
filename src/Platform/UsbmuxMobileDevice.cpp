/*
 * Implements the MobileDeviceBackend calls on libimobiledevice and usbmuxd. Each attach or detach
 * event yields a fresh Handle holding the device's UDID and connection type. connect() opens an
 * idevice and a lockdown client on it, which copyValue(), validatePairing() and the session calls
 * need; disconnect() or the Handle's destruction frees them. Pairing state and the session's host
 * id come from the pair record usbmuxd stores. Calls given a DeviceRef of another backend find no
 * Handle and return early.
 */
#include "Platform/UsbmuxMobileDevice.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <libimobiledevice/libimobiledevice.h>
#include <libimobiledevice/lockdown.h>
#include <plist/plist.h>
#include <usbmuxd.h>

Q_LOGGING_CATEGORY(lcUsbmux, "quillanthor.platform.mobiledevice", QtWarningMsg)

namespace {

const char clientLabel[] = "quillanthor";

// The pair record usbmuxd keeps for a device, parsed; null when there is none.
plist_t pairRecord(const QByteArray &udid)
{
    char *data = nullptr;
    uint32_t size = 0;
    if (usbmuxd_read_pair_record(udid.constData(), &data, &size) != 0 || !data)
        return nullptr;
    plist_t record = nullptr;
    // The raw buffer is freed here; the parsed plist belongs to the caller, and a record that
    // doesn't parse leaves it null, read as no pair record.
    plist_from_memory(data, size, &record);
    std::free(data);
    return record;
}

QVariant fromPlist(plist_t node)
{
    if (!node)
        return {};
    // Only strings, unsigned integers, reals and booleans convert; any other node type, such as a
    // dictionary, gives an invalid QVariant.
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        const QString value = text ? QString::fromUtf8(text) : QString();
        std::free(text);
        return value;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    default:
        return {};
    }
}

} // namespace

class UsbmuxMobileDevice::Handle final : public MobileDeviceBackend::Device
{
public:
    Handle(QByteArray udid, int connectionType) : udid(std::move(udid)), connectionType(connectionType) {}
    ~Handle() override { close(); }

    void close()
    {
        // The lockdown client is freed before the device it talks over; every pointer is reset so
        // close() can run again from connect(), disconnect() and the destructor.
        if (client)
            lockdownd_client_free(client);
        if (device)
            idevice_free(device);
        std::free(sessionId);
        client = nullptr;
        device = nullptr;
        sessionId = nullptr;
    }

    QByteArray udid;
    int connectionType = 0;
    idevice_t device = nullptr;
    lockdownd_client_t client = nullptr;
    char *sessionId = nullptr;
};

UsbmuxMobileDevice::UsbmuxMobileDevice() = default;

UsbmuxMobileDevice::~UsbmuxMobileDevice()
{
    if (m_subscribed)
        idevice_event_unsubscribe();
}

bool UsbmuxMobileDevice::open()
{
    // usbmuxd is asked only once; later calls return the cached answer even if the daemon starts
    // afterwards.
    if (m_openTried)
        return m_present;
    m_openTried = true;
    usbmuxd_device_info_t *list = nullptr;
    const int count = usbmuxd_get_device_list(&list);
    // Any non-negative count, zero devices included, means usbmuxd answered.
    m_present = count >= 0;
    if (list)
        usbmuxd_device_list_free(&list);
    if (!m_present)
        qCWarning(lcUsbmux) << "usbmuxd does not answer: phones on a cable are not followed";
    return m_present;
}

bool UsbmuxMobileDevice::has(Operation)
{
    // Every operation counts as available exactly when usbmuxd answered.
    return open();
}

void UsbmuxMobileDevice::eventCallback(const void *raw, void *context)
{
    const auto *event = static_cast<const idevice_event_t *>(raw);
    auto *self = static_cast<UsbmuxMobileDevice *>(context);
    // Called with the subscriber as context; events without a UDID are dropped, and kinds other
    // than attach and detach pass on with message 0.
    if (!event || !event->udid || !self)
        return;
    const int message = event->event == IDEVICE_DEVICE_ADD ? messageAttached
        : event->event == IDEVICE_DEVICE_REMOVE            ? messageDetached
                                                           : 0;
    // Copied under the lock and called outside it, so a callback that subscribes again does not
    // deadlock on m_callbackLock.
    Callback callback;
    {
        std::lock_guard<std::mutex> locker(self->m_callbackLock);
        callback = self->m_callback;
    }
    if (callback)
        callback(std::make_shared<Handle>(QByteArray(event->udid), int(event->conn_type)), message);
}

int UsbmuxMobileDevice::notificationSubscribe(Callback callback)
{
    {
        std::lock_guard<std::mutex> locker(m_callbackLock);
        // Stored before subscribing so that the first event already finds it.
        m_callback = std::move(callback);
    }
    const idevice_error_t result = idevice_event_subscribe(
        [](const idevice_event_t *event, void *context) { eventCallback(event, context); }, this);
    m_subscribed = result == IDEVICE_E_SUCCESS;
    return int(result);
}

std::optional<QString> UsbmuxMobileDevice::copyDeviceIdentifier(const DeviceRef &device)
{
    const Handle *handle = handleOf(device);
    if (!handle || handle->udid.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(handle->udid);
}

int UsbmuxMobileDevice::interfaceType(const DeviceRef &device)
{
    const Handle *handle = handleOf(device);
    // A usbmuxd connection is USB; a network connection, or a ref with no Handle, reports 2.
    return handle && handle->connectionType == CONNECTION_USBMUXD ? interfaceUsb : 2;
}

int UsbmuxMobileDevice::connect(const DeviceRef &device)
{
    Handle *handle = handleOf(device);
    if (!handle)
        return -1;
    // Frees any earlier connection first, so calling connect() twice does not leak.
    handle->close();
    const auto lookup = handle->connectionType == CONNECTION_USBMUXD ? IDEVICE_LOOKUP_USBMUX : IDEVICE_LOOKUP_NETWORK;
    const idevice_error_t opened = idevice_new_with_options(&handle->device, handle->udid.constData(), lookup);
    if (opened != IDEVICE_E_SUCCESS)
        return int(opened);
    const lockdownd_error_t connected = lockdownd_client_new(handle->device, &handle->client, clientLabel);
    if (connected != LOCKDOWN_E_SUCCESS) {
        // A failed lockdown client also frees the device, leaving the Handle unconnected.
        handle->close();
        return int(connected);
    }
    // 0 for success; otherwise the library's error code, or -1 for a ref with no Handle.
    return 0;
}

QVariant UsbmuxMobileDevice::copyValue(const DeviceRef &device, const std::optional<QString> &domain,
                                       const QString &key)
{
    Handle *handle = handleOf(device);
    if (!handle || !handle->client)
        return {};
    // domainBytes keeps the UTF-8 alive so its pointer stays valid for the call; no domain passes
    // null.
    const QByteArray domainBytes = domain ? domain->toUtf8() : QByteArray();
    plist_t node = nullptr;
    if (lockdownd_get_value(handle->client, domain ? domainBytes.constData() : nullptr, key.toUtf8().constData(), &node)
        != LOCKDOWN_E_SUCCESS)
        return {};
    // Converted before the node is freed; a failed lookup or an unconvertible type gives an
    // invalid QVariant.
    const QVariant value = fromPlist(node);
    plist_free(node);
    return value;
}

bool UsbmuxMobileDevice::isPaired(const DeviceRef &device)
{
    const Handle *handle = handleOf(device);
    if (!handle)
        return false;
    // Only the record's existence counts; validatePairing() checks it with lockdown.
    plist_t record = pairRecord(handle->udid);
    if (!record)
        return false;
    plist_free(record);
    return true;
}

int UsbmuxMobileDevice::validatePairing(const DeviceRef &device)
{
    Handle *handle = handleOf(device);
    if (!handle || !handle->client)
        return -1;
    return int(lockdownd_validate_pair(handle->client, nullptr));
}

int UsbmuxMobileDevice::startSession(const DeviceRef &device)
{
    Handle *handle = handleOf(device);
    if (!handle || !handle->client)
        return -1;
    plist_t record = pairRecord(handle->udid);
    // HostID must be a string in the pair record; a missing record or key fails with -1 before
    // lockdown is asked.
    const QVariant hostId = fromPlist(record ? plist_dict_get_item(record, "HostID") : nullptr);
    plist_free(record);
    if (hostId.metaType() != QMetaType::fromType<QString>())
        return -1;
    // Any earlier session id is dropped before a new one is requested.
    std::free(handle->sessionId);
    handle->sessionId = nullptr;
    int ssl = 0;
    return int(
        lockdownd_start_session(handle->client, hostId.toString().toUtf8().constData(), &handle->sessionId, &ssl));
}

void UsbmuxMobileDevice::stopSession(const DeviceRef &device)
{
    Handle *handle = handleOf(device);
    if (!handle || !handle->client || !handle->sessionId)
        return;
    lockdownd_stop_session(handle->client, handle->sessionId);
    std::free(handle->sessionId);
    handle->sessionId = nullptr;
}

void UsbmuxMobileDevice::disconnect(const DeviceRef &device)
{
    if (Handle *handle = handleOf(device))
        handle->close();
}

UsbmuxMobileDevice::Handle *UsbmuxMobileDevice::handleOf(const DeviceRef &device)
{
    return dynamic_cast<Handle *>(device.get());
}
