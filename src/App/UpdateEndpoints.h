#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QUrl>

class Defaults;

// Where the maker's release feed, download page and default release archive live, and which
// extra certificates the transfers trust (tests add their loopback certificate; the application
// trusts the system's only).
struct UpdateEndpoints
{
    // "updateHost" in the user defaults when it holds an https address, else the built-in host.
    static UpdateEndpoints fromDefaults(const Defaults &defaults);
    static QUrl defaultHost();

    QUrl host;
    QList<QSslCertificate> trusted;

    // "/versione.json", "/scarica" and "/download/Quillanthor.dmg" on the host.
    QUrl releaseFeedURL() const;
    QUrl downloadPageURL() const;
    QUrl releaseImageURL() const;

    // A transfer of the update's: always from the network, no cookies either way, no redirect to
    // a less safe scheme, and the extra certificates trusted.
    QNetworkRequest request(const QUrl &url) const;
};

// The link of the update card; the controller and the missed list recognise the card by it.
inline const QUrl updateCardURL = QUrl(QStringLiteral("quillanthor-app:aggiornamento"));
