#pragma once

#include "Platform/NetworkPathSource.h"

#include <QObject>

// The network path from Qt's network information, where NetworkManager isn't on the system bus:
// online when reachability is "online", the link from the transport medium, expensive when
// metered. It knows no Wi-Fi interface, so cards go without a network name and a radio switched
// off can't be told from a lost network. Without any backend the path stays offline.
class QtNetworkPathSource final : public QObject, public NetworkPathSource
{
    Q_OBJECT
public:
    explicit QtNetworkPathSource(QObject *parent = nullptr);

    void start() override;
    std::optional<WifiInterfaceState> wifi() const override { return std::nullopt; }

private:
    void deliver();

    bool m_started = false;
    bool m_loaded = false;
};
