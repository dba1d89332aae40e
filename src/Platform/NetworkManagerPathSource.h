#pragma once

#include "Platform/CoalescedRead.h"
#include "Platform/NetworkPathSource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>

// The network path from NetworkManager on the system bus.
//
// The path is online when NetworkManager's connectivity is full (or unknown while its state is
// "connected globally") and an active connection is the default one; its link is the type of the default active
// connection ("802-11-wireless" Wi-Fi, "802-3-ethernet" wired); a metered connection ("yes" or "guess-yes") is
// expensive. The Wi-Fi interface exists when a device of the Wi-Fi type does; its radio is on when wireless is enabled
// in software and hardware; its name is the SSID of the access point of the active Wi-Fi connection.
//
// Every PropertiesChanged, StateChanged, DeviceAdded or DeviceRemoved of the service re-reads the
// whole state off the main thread (one read at a time, bursts coalesced); onPath follows each read.
// A value of the wrong type is skipped with a warning; a service that doesn't answer reads as
// offline with no Wi-Fi interface.
class NetworkManagerPathSource final : public QObject, public NetworkPathSource
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.NetworkManager");

    struct State
    {
        bool answered = false;
        NetworkPath path;
        std::optional<WifiInterfaceState> wifi;
        QStringList warnings;
        QString error;
    };

    explicit NetworkManagerPathSource(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);
    ~NetworkManagerPathSource() override;

    void start() override;
    std::optional<WifiInterfaceState> wifi() const override { return m_state.wifi; }

    // One blocking read of NetworkManager's state (runs on the reader's thread).
    static State read(const QDBusConnection &bus);

private Q_SLOTS:
    void changed(const QDBusMessage &message);

private:
    void apply(const State &state);

    QDBusConnection m_bus;
    CoalescedRead<State> m_reader;
    State m_state;
    bool m_started = false;
    bool m_haveRead = false;
};
