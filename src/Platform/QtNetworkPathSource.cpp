#include "Platform/QtNetworkPathSource.h"

#include <QLoggingCategory>
#include <QNetworkInformation>

Q_LOGGING_CATEGORY(lcQtNetwork, "quillanthor.platform.network", QtWarningMsg)

QtNetworkPathSource::QtNetworkPathSource(QObject *parent) : QObject(parent)
{
}

void QtNetworkPathSource::start()
{
    if (m_started)
        return;
    m_started = true;
    using Feature = QNetworkInformation::Feature;
    m_loaded =
        QNetworkInformation::loadBackendByFeatures(Feature::Reachability) || QNetworkInformation::loadDefaultBackend();
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!m_loaded || !info) {
        qCWarning(lcQtNetwork) << "no network information backend: the connection card is off";
        return;
    }
    connect(info, &QNetworkInformation::reachabilityChanged, this, &QtNetworkPathSource::deliver);
    connect(info, &QNetworkInformation::transportMediumChanged, this, &QtNetworkPathSource::deliver);
    connect(info, &QNetworkInformation::isMeteredChanged, this, &QtNetworkPathSource::deliver);
    deliver();
}

void QtNetworkPathSource::deliver()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !onPath)
        return;
    NetworkPath path;
    path.satisfied = info->reachability() == QNetworkInformation::Reachability::Online;
    path.expensive = info->isMetered();
    path.usesWifi = info->transportMedium() == QNetworkInformation::TransportMedium::WiFi;
    path.usesWired = info->transportMedium() == QNetworkInformation::TransportMedium::Ethernet;
    onPath(path);
}
