#include "Platform/NetworkPathSource.h"

#include "Platform/NetworkManagerPathSource.h"
#include "Platform/QtNetworkPathSource.h"

#include <QDBusConnectionInterface>

std::unique_ptr<NetworkPathSource> NetworkPathSource::createDefault()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(NetworkManagerPathSource::service).value())
        return std::make_unique<NetworkManagerPathSource>(bus);
    return std::make_unique<QtNetworkPathSource>();
}
