/*
 * Drives one in-place update from download to relaunch. install() picks a writable place, or else
 * opens a web page. fetch() downloads the archive and then its signature, each under a size cap
 * and a stall timer. verifyAndStage() checks the signature and unpacks on a pool thread, and
 * staged() checks the bundle's version back on the main thread. A short coroutine pause comes
 * before the swap and the quit, and every step reports through setPhase.
 */
#include "App/UpdateInstaller.h"

#include "App/Greeting.h"
#include "App/ShellCards.h"
#include "App/UpdateArchive.h"
#include "App/UpdateSignature.h"
#include "Support/Defaults.h"
#include "Support/PrivateFiles.h"
#include "Support/PropertyList.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QThreadPool>
#include <QUuid>

Q_LOGGING_CATEGORY(lcUpdateInstaller, "quillanthor.app.updates.installer", QtWarningMsg)

namespace {
const QString kBundleName = QStringLiteral("Quillanthor.app");
} // namespace

// The result of the pool-thread step: an error, or the staging folder and the bundle path inside
// it. The folder can be set even when an error is.
struct UpdateInstaller::Staged
{
    std::optional<UpdateError> error;
    QString stagingFolder;
    QString bundle;
};

UpdateInstaller::UpdateInstaller(UpdateEndpoints endpoints, std::unique_ptr<BuildSwapper> swapper, Defaults *defaults,
                                 Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_endpoints(std::move(endpoints)),
      m_swapper(swapper ? std::move(swapper) : BuildSwapper::createDefault()), m_defaults(defaults),
      m_scheduler(scheduler), m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(nullptr);
}

UpdateInstaller::~UpdateInstaller()
{
    // Cancels the restart task, so restartAfterPause sees the cancellation after its pause and
    // does not swap.
    m_task.cancel();
}

Scheduler &UpdateInstaller::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

Defaults &UpdateInstaller::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

QString UpdateInstaller::appVersion() const
{
    return m_runningVersion.isEmpty() ? currentAppVersion() : m_runningVersion;
}

QString UpdateInstaller::errorMessage(UpdateError error)
{
    switch (error) {
    case UpdateError::badPackage:
        return QCoreApplication::translate("UpdateInstaller", "Il file scaricato non è valido. Riprova tra poco.");
    case UpdateError::signature:
        return QCoreApplication::translate("UpdateInstaller", "L'aggiornamento non ha la nostra firma: non lo installo.");
    case UpdateError::notNewer:
        return QCoreApplication::translate("UpdateInstaller", "Il file scaricato non è più nuovo della versione che hai.");
    case UpdateError::download:
        break;
    }
    // The download error shares this text with any value the switch does not return for.
    return QCoreApplication::translate("UpdateInstaller", "Download non riuscito: sei connesso a internet?");
}

QString UpdateInstaller::launchFailedMessage()
{
    return QCoreApplication::translate("UpdateInstaller",
                                       "Non riesco a installare l'aggiornamento. Riprova o scaricalo dal sito.");
}

QString UpdateInstaller::phaseName() const
{
    switch (m_phase) {
    case Phase::idle:
        return QStringLiteral("idle");
    case Phase::downloading:
        return QStringLiteral("downloading");
    case Phase::verifying:
        return QStringLiteral("verifying");
    case Phase::restarting:
        return QStringLiteral("restarting");
    case Phase::failed:
        return QStringLiteral("failed");
    }
    return {};
}

void UpdateInstaller::setPhase(Phase phase, double fraction, const QString &message)
{
    // A call with an unchanged phase, fraction and message emits nothing, so repeated progress at
    // the same fraction does not signal.
    if (phase == m_phase && fraction == m_fraction && message == m_message)
        return;
    m_phase = phase;
    m_fraction = fraction;
    m_message = message;
    Q_EMIT phaseChanged();
}

void UpdateInstaller::fail(UpdateError error)
{
    setPhase(Phase::failed, 0, errorMessage(error));
}

std::optional<QString> UpdateInstaller::installLocation() const
{
    // A build the swapper cannot replace has no install location, even when a test override is
    // set.
    if (!m_swapper->canSwap())
        return std::nullopt;
    // The override is an optional of an optional. When it is set to none it forces "no place";
    // when it is unset, the real folder is checked.
    if (m_locationOverride)
        return *m_locationOverride;
    // canonicalFilePath returns empty for a path that does not exist, which counts as no place.
    const QString folder = QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath();
    if (folder.isEmpty())
        return std::nullopt;
    const QFileInfo build(folder);
    const QFileInfo parent(build.absolutePath());
    // Both the folder and its parent must be writable; if either is read-only there is no place.
    if (!build.isWritable() || !parent.isWritable())
        return std::nullopt;
    return folder;
}

void UpdateInstaller::clearFailure()
{
    if (m_phase == Phase::failed)
        setPhase(Phase::idle);
}

void UpdateInstaller::install(const UpdateRelease &release)
{
    // Only idle and failed accept a new install, and a failed one starts again from downloading.
    if (m_phase == Phase::downloading || m_phase == Phase::verifying || m_phase == Phase::restarting)
        return;
    const std::optional<QString> location = installLocation();
    if (!location) {
        // The release's own page wins over the host's download page. The phase is left alone, so a
        // shown failure message stays.
        const QUrl page = release.url.value_or(m_endpoints.downloadPageURL());
        if (openUrl)
            openUrl(page);
        else
            QDesktopServices::openUrl(page);
        return;
    }
    setPhase(Phase::downloading, 0);
    const QUrl archiveUrl = release.dmg.value_or(m_endpoints.releaseImageURL());
    QUrl signatureUrl = archiveUrl;
    signatureUrl.setPath(archiveUrl.path() + QStringLiteral(".minisig"));
    QPointer<UpdateInstaller> self(this);
    const QString place = *location;
    // The archive is fetched first, with progress and the archive cap. The signature is fetched
    // only after the archive arrived, with its own cap and no progress, and QPointer makes both
    // callbacks return if the installer is gone.
    fetch(archiveUrl, maxArchiveBytes, true, [self, signatureUrl, place](bool ok, const QByteArray &archive) {
        if (!self)
            return;
        if (!ok) {
            self->fail(UpdateError::download);
            return;
        }
        self->fetch(signatureUrl, UpdateSignature::maxSignatureBytes, false,
                    [self, archive, place](bool found, const QByteArray &signature) {
                        if (!self)
                            return;
                        self->setPhase(Phase::verifying);
                        // A signature that cannot be fetched is a missing one: never skipped.
                        self->verifyAndStage(archive, found ? signature : QByteArray(), place);
                    });
    });
}

void UpdateInstaller::fetch(const QUrl &url, qint64 limit, bool reportsProgress, Fetched done)
{
    // A non-https or hostless address fails without any request. The failure is posted through the
    // scheduler with a zero delay instead of being called here.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        scheduler().after(0, this, [done = std::move(done)] { done(false, {}); });
        return;
    }
    const QNetworkRequest request = m_endpoints.request(url);
    QNetworkReply *reply = m_network->get(request);
    // The body, the oversize flag and the timer id are shared because the handlers and the timer
    // lambda outlive this call and must see the same values.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    Scheduler *clock = &scheduler();
    auto timeout = std::make_shared<TimerId>(0);
    // arm restarts the stall timer: each call cancels the previous one and schedules an abort 60 s
    // later. The limit therefore counts silence, not the whole transfer.
    auto arm = [clock, reply, timeout] {
        if (*timeout)
            clock->cancel(*timeout);
        *timeout = clock->after(transferTimeout, reply, [reply] {
            qCWarning(lcUpdateInstaller) << "the download stalled for" << transferTimeout << "s";
            reply->abort();
        });
    };
    arm();
    QPointer<UpdateInstaller> self(this);
    // Progress follows the bytes read against the announced length (Qt's own progress signal is
    // throttled, so a short download would report nothing between 0 and 1).
    connect(reply, &QNetworkReply::readyRead, this, [self, reply, body, limit, tooLarge, arm, reportsProgress] {
        arm();
        // Reading at most limit + 1 - size bytes lets the body pass the limit by exactly one byte,
        // enough to detect an oversize download. E.g. with limit 100 and a body of 90 bytes, at
        // most 11 bytes are read.
        body->append(reply->read(limit + 1 - body->size()));
        if (body->size() > limit) {
            *tooLarge = true;
            reply->abort();
            return;
        }
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // Progress needs a positive Content-Length, a living installer and the downloading phase.
        // The fraction is clamped because the body can outgrow a wrong announced length.
        if (reportsProgress && self && self->m_phase == Phase::downloading && total > 0)
            self->setPhase(Phase::downloading, std::clamp(double(body->size()) / double(total), 0.0, 1.0));
    });
    connect(reply, &QNetworkReply::finished, this, [clock, reply, body, tooLarge, timeout, limit, done] {
        // The stall timer stops first, because an aborted reply also finishes here.
        clock->cancel(*timeout);
        // deleteLater is used because the reply is still read below.
        reply->deleteLater();
        // Bytes left unread at finish are taken under the same cap; after an oversize abort
        // nothing more is read.
        if (!*tooLarge && reply->isOpen())
            body->append(reply->read(limit + 1 - body->size()));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Success needs no overflow, no transfer error and status 200. Any other status fails,
        // e.g. a 404 with a body, and a failure hands done an empty array.
        const bool ok = !*tooLarge && body->size() <= limit && reply->error() == QNetworkReply::NoError && status == 200;
        if (!ok)
            qCWarning(lcUpdateInstaller) << "download failed:" << reply->url().path() << reply->error() << status;
        done(ok, ok ? *body : QByteArray());
    });
}

void UpdateInstaller::verifyAndStage(const QByteArray &archive, const QByteArray &signature, const QString &location)
{
    // A key that does not parse makes the signature step fail for every archive.
    const std::optional<UpdateSignature::PublicKey> key = UpdateSignature::parsePublicKey(
        defaults().string(UpdateSignature::publicKeySetting).value_or(UpdateSignature::defaultPublicKey()));
    // A shared QPromise carries the result from the pool thread, and the future's continuation
    // runs staged() on the main thread.
    auto promise = std::make_shared<QPromise<Staged>>();
    QFuture<Staged> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, archive, signature, key] {
        Staged result;
        // The signature covers the very bytes unpacked below; nothing is written before it held.
        if (!key || !UpdateSignature::verify(archive, signature, *key)) {
            result.error = UpdateError::signature;
        } else {
            // A fresh UUID in the name keeps each attempt's staging folder apart in the temporary
            // directory.
            result.stagingFolder = QDir::temp().filePath(
                QStringLiteral("Quillanthor-staging-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
            if (!PrivateFiles::makeFolder(result.stagingFolder)) {
                result.error = UpdateError::download;
            } else {
                switch (UpdateArchive::unpack(archive, result.stagingFolder)) {
                case UpdateArchive::Result::unpacked:
                    result.bundle = QDir(result.stagingFolder).filePath(kBundleName);
                    // An unpacked archive without the bundle's Info.plist counts as a bad package,
                    // the same as one the unpacker rejected.
                    if (!QFileInfo(QDir(result.bundle).filePath(QStringLiteral("Contents/Info.plist"))).isFile())
                        result.error = UpdateError::badPackage;
                    break;
                case UpdateArchive::Result::badPackage:
                    result.error = UpdateError::badPackage;
                    break;
                case UpdateArchive::Result::failed:
                    result.error = UpdateError::download;
                    break;
                }
                // Only a bad package loses its staging folder here; after a failed unpack the
                // folder stays.
                if (result.error == UpdateError::badPackage)
                    QDir(result.stagingFolder).removeRecursively();
            }
        }
        promise->addResult(result);
        promise->finish();
    });
    future.then(this, [this, location](const Staged &result) { staged(result, location); });
}

void UpdateInstaller::staged(const Staged &result, const QString &location)
{
    if (result.error) {
        fail(*result.error);
        return;
    }
    // A missing version counts as not newer. So does an equal one, e.g. 2.0 over a running 2.0;
    // either way the staging folder is removed.
    const std::optional<QString> version = bundleShortVersion(result.bundle);
    if (!version || !isNewerVersion(*version, appVersion())) {
        QDir(result.stagingFolder).removeRecursively();
        fail(UpdateError::notNewer);
        return;
    }
    // The just-updated record is written before the pause; a failed swap removes it again.
    setPhase(Phase::restarting);
    defaults().set(justUpdatedKey, *version);
    m_task = restartAfterPause(location, result.bundle);
}

Task UpdateInstaller::restartAfterPause(QString location, QString stagedBundle)
{
    // A pause that ends early still counts as done.
    co_await sleepFor(restartPause, this, scheduler());
    // The swap runs only if the task was not cancelled during the pause.
    const bool cancelled = co_await taskCancelled();
    if (!cancelled)
        swapAndRelaunch(location, stagedBundle);
}

void UpdateInstaller::swapAndRelaunch(const QString &location, const QString &stagedBundle)
{
    const QString stagingFolder = QFileInfo(stagedBundle).absolutePath();
    if (!m_swapper->swap(location, stagedBundle, QCoreApplication::applicationPid(), stagingFolder)) {
        qCWarning(lcUpdateInstaller) << "this build cannot be replaced in place; the release stays in"
                                     << stagingFolder;
        defaults().remove(justUpdatedKey);
        setPhase(Phase::failed, 0, launchFailedMessage());
        return;
    }
    // Marks the coming quit as the update's own, so no goodbye card is shown.
    skipGoodbye = true;
    if (terminate)
        terminate();
    else
        QCoreApplication::quit();
}

std::optional<QString> UpdateInstaller::bundleShortVersion(const QString &bundle)
{
    QFile file(QDir(bundle).filePath(QStringLiteral("Contents/Info.plist")));
    // A file that cannot be opened, or one over 1 MiB, is refused before it is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return std::nullopt;
    const std::optional<PropertyList> plist = PropertyList::parse(file.readAll());
    if (!plist || !PropertyList::isDictionary(plist->root()))
        return std::nullopt;
    return PropertyList::string(PropertyList::value(plist->root(), QStringLiteral("CFBundleShortVersionString")));
}
