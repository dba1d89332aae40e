#pragma once

#include "Platform/NearbySender.h"
#include "Support/Scheduler.h"

#include <QDBusConnection>
#include <QHash>

// Sending to a nearby device through the desktop's own services:
// - KDE Connect ("org.kde.kdeconnect" or "org.kde.kdeconnect.daemon", /modules/kdeconnect):
//   the daemon's deviceNames(onlyReachable, onlyPaired) lists the devices; a file goes through
//   the device's share plugin (…/devices/<id>/share, org.kde.kdeconnect.device.share shareUrl).
// - GSConnect (org.gnome.Shell.Extensions.GSConnect): its object manager lists the devices with
//   their Name, Connected and Paired; a file goes through the device's "shareFile" action
//   (org.gtk.Actions Activate, parameter (uri, open=false)).
// - BlueZ (system bus): a paired, connected device that offers Object Push; a file goes through
//   obexd (session bus, org.bluez.obex Client1.CreateSession with Target "opp", then
//   ObjectPush1.SendFile).
// The lists are read again when a service comes or goes and on its change signals, coalesced
// over a short delay on the scheduler.
class DBusNearbySender final : public NearbySender
{
    Q_OBJECT

public:
    static constexpr double refreshDelay = 0.3;

    DBusNearbySender(const QDBusConnection &session, const QDBusConnection &system, Scheduler *scheduler = nullptr,
                     QObject *parent = nullptr);

    std::optional<NearbyDevice> device() const override;
    bool send(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool sent)> done) override;

    // A KDE Connect device id is a piece of an object path: letters, digits and '_' only.
    static bool isSafeDeviceId(const QString &id);

public Q_SLOTS:
    void refresh() override;

private:
    enum Source { kdeConnect, gsConnect, bluetooth };
    void scheduleRefresh();
    void readKdeConnect();
    void readGsConnect();
    void readBluetooth();
    void publish(Source source, QList<NearbyDevice> devices);
    bool sendKdeConnect(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool)> done);
    bool sendGsConnect(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool)> done);
    bool sendBluetooth(const NearbyDevice &device, const QList<QUrl> &files, std::function<void(bool)> done);
    Scheduler &scheduler() const;

    QDBusConnection m_session;
    QDBusConnection m_system;
    Scheduler *m_scheduler;
    TimerId m_pending = 0;
    QHash<int, QList<NearbyDevice>> m_devices;
    std::optional<NearbyDevice> m_device;
};
