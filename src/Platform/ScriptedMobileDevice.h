#pragma once

#include "Platform/MobileDeviceBackend.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

// Tests and demonstrations: phones that attach and detach when the script says and that trust the
// computer after a given number of readings (or never). Every call is recorded, with the device's
// identifier, so a test can check the order.
class ScriptedMobileDevice final : public MobileDeviceBackend
{
public:
    struct Phone
    {
        QString identifier;
        QString name;
        QString productType;
        QVariant enclosureColor; // a text or a number, as devices report it
        int level = 50;
        bool isCharging = false;
        int interfaceType = interfaceUsb;
        bool connects = true;
        int trustAfterReadings = 0; // readings that find no trust first; -1: never trusted
        bool reportsLevel = true;
    };

    explicit ScriptedMobileDevice(bool frameworkPresent = true);

    // Operations that are missing (as entry points missing from the framework).
    void remove(Operation operation);
    // The answer of notificationSubscribe.
    void setSubscribeResult(int result) { m_subscribeResult = result; }

    // Delivers the attach or detach message to the subscriber (on the calling thread).
    void attach(const Phone &phone);
    void detach(const QString &identifier);
    // Changes a known phone (its level, charging, trust…).
    void update(const Phone &phone);

    QStringList calls() const;
    void clearCalls();
    int readings(const QString &identifier) const;

    bool open() override;
    bool openTried() const { return m_openTried; }
    bool has(Operation operation) override;
    int notificationSubscribe(Callback callback) override;
    std::optional<QString> copyDeviceIdentifier(const DeviceRef &device) override;
    int interfaceType(const DeviceRef &device) override;
    int connect(const DeviceRef &device) override;
    QVariant copyValue(const DeviceRef &device, const std::optional<QString> &domain, const QString &key) override;
    bool isPaired(const DeviceRef &device) override;
    int validatePairing(const DeviceRef &device) override;
    int startSession(const DeviceRef &device) override;
    void stopSession(const DeviceRef &device) override;
    void disconnect(const DeviceRef &device) override;

private:
    class Handle;
    void record(const QString &call, const DeviceRef &device);
    Phone phoneOf(const DeviceRef &device) const;
    bool trustedNow(const DeviceRef &device) const;

    bool m_present;
    bool m_openTried = false;
    QSet<Operation> m_missing;
    int m_subscribeResult = 0;
    Callback m_callback;
    mutable QMutex m_lock;
    QHash<QString, Phone> m_phones;
    QHash<QString, int> m_readings;
    QHash<QString, bool> m_inSession;
    QStringList m_calls;
};
