#pragma once

#include "App/BuildSwapper.h"
#include "App/UpdateEndpoints.h"
#include "App/UpdateRelease.h"
#include "Support/Scheduler.h"
#include "Support/Task.h"

#include <QByteArray>

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class Defaults;
class QNetworkAccessManager;

// Installs the release the checker found: downloads its archive and the archive's minisign
// signature (the archive's address + ".minisig"), checks the signature over the downloaded bytes
// against the maker's public key ("updatePublicKey", the built-in key when unset), only then
// unpacks it into a staging folder, reads the version from "Quillanthor.app/Contents/Info.plist",
// and when it is newer hands the swap to the build swapper and quits without the goodbye card.
//
// Contract:
// - Main thread; one install at a time (install() while downloading, verifying or restarting does
//   nothing). Phases: idle → downloading(fraction…) → verifying → restarting, or failed(message).
// - A missing, foreign or broken signature fails with the signature text before anything is
//   unpacked. An unsafe archive (see UpdateArchive) fails as a bad package and its staging folder
//   is removed. A release not newer than the running build fails with the not-newer text and its
//   staging folder is removed. A swap that cannot start fails with the install text, keeps the
//   staged release and removes "justUpdatedTo".
// - With no place to install into, install() opens the release's page (or the download page)
//   and the phase stays.
// - Transfers time out after 60 s without data (scheduler time); unpacking runs off the main
//   thread and its result comes back to it.
class UpdateInstaller : public QObject
{
    Q_OBJECT
    // "idle", "downloading", "verifying", "restarting" or "failed".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    // While downloading: 0 … 1.
    Q_PROPERTY(double fraction READ fraction NOTIFY phaseChanged)
    // While failed: the text shown to the user.
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged)
    Q_PROPERTY(bool canUpdateInPlace READ canUpdateInPlace CONSTANT)
    // The package manager installed this build and is the one to update it.
    Q_PROPERTY(bool packageManaged READ packageManaged CONSTANT)

public:
    enum class Phase { idle, downloading, verifying, restarting, failed };
    enum class UpdateError { download, badPackage, signature, notNewer };

    static constexpr double transferTimeout = 60;
    static constexpr double restartPause = 0.6;
    static constexpr qint64 maxArchiveBytes = qint64(512) * 1024 * 1024;

    // Null defaults or scheduler: the shared ones at each use. A null swapper: the default one.
    UpdateInstaller(UpdateEndpoints endpoints, std::unique_ptr<BuildSwapper> swapper = nullptr,
                    Defaults *defaults = nullptr, Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~UpdateInstaller() override;

    static QString errorMessage(UpdateError error);
    static QString launchFailedMessage();

    // Tests stand in for the running build's version and place.
    void setRunningVersion(const QString &version) { m_runningVersion = version; }
    void setInstallLocation(const std::optional<QString> &location) { m_locationOverride = location; }
    // What opens a web page; unset: the desktop's browser.
    std::function<void(const QUrl &)> openUrl;
    // Ends the process after the swap started (the application's quit).
    std::function<void()> terminate;

    // The running build's folder when it and its parent are writable; none otherwise.
    std::optional<QString> installLocation() const;
    bool canUpdateInPlace() const { return installLocation().has_value(); }
    bool packageManaged() const { return !m_swapper->canSwap(); }
    void install(const UpdateRelease &release);
    // A failed attempt is put aside: the phase goes back to idle. Any other phase stays.
    void clearFailure();

    Phase phase() const { return m_phase; }
    QString phaseName() const;
    double fraction() const { return m_fraction; }
    QString message() const { return m_message; }

    // The "CFBundleShortVersionString" of a bundle's "Contents/Info.plist", if it is a string.
    static std::optional<QString> bundleShortVersion(const QString &bundle);

Q_SIGNALS:
    void phaseChanged();

private:
    struct Staged;
    using Fetched = std::function<void(bool ok, const QByteArray &body)>;
    void fetch(const QUrl &url, qint64 limit, bool reportsProgress, Fetched done);
    void verifyAndStage(const QByteArray &archive, const QByteArray &signature, const QString &location);
    void staged(const Staged &result, const QString &location);
    Task restartAfterPause(QString location, QString stagedBundle);
    void setPhase(Phase phase, double fraction = 0, const QString &message = {});
    void fail(UpdateError error);
    void swapAndRelaunch(const QString &location, const QString &stagedBundle);
    Scheduler &scheduler() const;
    Defaults &defaults() const;
    QString appVersion() const;

    UpdateEndpoints m_endpoints;
    std::unique_ptr<BuildSwapper> m_swapper;
    Defaults *m_defaults;
    Scheduler *m_scheduler;
    QNetworkAccessManager *m_network;
    QString m_runningVersion;
    std::optional<std::optional<QString>> m_locationOverride;
    Phase m_phase = Phase::idle;
    double m_fraction = 0;
    QString m_message;
    Task m_task;
};
