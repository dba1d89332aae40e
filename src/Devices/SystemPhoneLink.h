#pragma once

#include "Devices/PhoneLink.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/MobileDeviceBackend.h"
#include "Records/PhoneConnection.h"
#include "Support/Diary.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

// Follows phones attached by a cable: subscribes to attach and detach events, reads each phone's
// name, model and colour and, once the phone trusts the computer, its battery level and charging
// state, and publishes what it read per phone.
//
// For the notch controller:
// - `PhoneLink::create()` makes one with this system's MobileDevice backend; call `start()` once at
//   the controller's start, whatever the settings.
// - `isRunning()` says whether attach events can arrive; while it is false, post a phone card at
//   once. Otherwise poll `info(serial)` until it carries a `productType` (or give up) and post
//   `makeNotification(connection)`.
// - `phonesChanged` follows every change of the published information; `diagnostics()` is the
//   link's block of the diagnostics report.
//
// Phones are keyed by their identifier with every "-" removed, upper-cased; the device monitor's
// USB serial meets it through the same normalisation. Each attached phone gets a reader that reads
// it every 2 s until a trusted reading carries a battery level, at most 30 times. Readings run on
// the link's own serial thread, one at a time; everything else, callbacks included, runs on the
// main thread.
class DeviceCardFeed;

class SystemPhoneLink : public QObject, public PhoneLink
{
    Q_OBJECT
    // Attach events are followed.
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
public:
    using DeviceRef = MobileDeviceBackend::DeviceRef;
    enum class Threading { worker, inlineCalls }; // inlineCalls: tests read on the caller

    static constexpr double readInterval = 2;
    static constexpr int maxReadings = 30;
    static constexpr int diaryCap = 12;
    static inline const QString batteryDomain = QStringLiteral("com.apple.mobile.battery");

    SystemPhoneLink(std::unique_ptr<MobileDeviceBackend> backend, Scheduler &scheduler = Scheduler::shared(),
                    Threading threading = Threading::worker, QObject *parent = nullptr);
    ~SystemPhoneLink() override;

    // Subscribes to attach and detach events; does nothing while a subscription is held.
    void start() override;
    bool isRunning() const override { return m_isRunning; }

    // The phone with that USB serial ("-" ignored, any case); without a serial, or for a serial the
    // link doesn't know, nothing unless no serial was given and exactly one phone is known.
    std::optional<PhoneInfo> info(const std::optional<QString> &serial) const;
    const QHash<QString, PhoneInfo> &phones() const { return m_phones; }
    bool isAttached(const QString &key) const { return m_devices.contains(key); }
    bool hasReader(const QString &key) const { return m_readers.contains(key); }
    bool isReading(const QString &key) const;
    const QStringList &history() const { return m_history.lines(); }

    // Makes `feed` answer with this link's phones from now on (the application's link feeds the
    // cards).
    void publishTo(DeviceCardFeed &feed);

    static NotchNotification makeNotification(const PhoneConnection &connection);
    QString diagnostics();

    // "-" removed, upper-cased.
    static QString phoneKey(const QString &identifier);
    // One reading of a phone, in the fixed call order (runs on the link's thread).
    static PhoneInfo query(MobileDeviceBackend &backend, const DeviceRef &device);

    // An attach or detach as the backend reports it (main thread).
    void deviceEvent(const DeviceRef &device, bool attached);

Q_SIGNALS:
    void isRunningChanged();
    void phonesChanged();

private:
    struct Reader
    {
        quint64 generation = 0;
        int attempts = 0;
        bool finished = false;
        TimerId sleep = 0;
    };

    void startReader(const QString &key);
    void cancelReader(const QString &key);
    void readOnce(const QString &key, quint64 generation);
    void handleReading(const QString &key, quint64 generation, const PhoneInfo &info);
    void setPhone(const QString &key, const std::optional<PhoneInfo> &info);
    void log(const QString &line);
    QString pictureNote(const PhoneInfo &info) const;

    std::unique_ptr<MobileDeviceBackend> m_backend;
    Scheduler &m_scheduler;
    Threading m_threading;
    QThreadPool m_queue;
    bool m_isRunning = false;
    bool m_subscribed = false;
    QHash<QString, PhoneInfo> m_phones;
    QHash<QString, DeviceRef> m_devices;
    QHash<QString, Reader> m_readers;
    quint64 m_nextGeneration = 1;
    Diary m_history;
};
