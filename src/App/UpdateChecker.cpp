#include "App/UpdateChecker.h"

#include "Platform/SleepWakeSource.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcUpdateChecker, "quillanthor.app.updates", QtWarningMsg)

namespace {
const QString kAutoCheckKey = QStringLiteral("autoCheckUpdates");
const QString kLastCheckKey = QStringLiteral("lastUpdateCheck");
const QString kLatestKnownKey = QStringLiteral("latestKnownVersion");
const QString kNotifiedKey = QStringLiteral("notifiedUpdateVersion");
} // namespace

UpdateChecker::UpdateChecker(UpdateEndpoints endpoints, Defaults *defaults, Scheduler *scheduler, QObject *parent)
    : UpdateChecking(defaults, parent), m_endpoints(std::move(endpoints)), m_scheduler(scheduler),
      m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(nullptr);
    Defaults &store = this->defaults();
    m_autoCheck = store.boolSwitch(kAutoCheckKey, true);
    if (const std::optional<double> last = store.number(kLastCheckKey); last && *last > 0)
        m_lastCheck = Date::fromUnix(*last);
    m_latestKnown = store.string(kLatestKnownKey);
}

UpdateChecker::~UpdateChecker()
{
    if (m_timer)
        scheduler().cancel(m_timer);
    if (m_sleepWake)
        m_sleepWake->onDidWake = nullptr;
}

Scheduler &UpdateChecker::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

QString UpdateChecker::appVersion() const
{
    return m_runningVersion.isEmpty() ? currentAppVersion() : m_runningVersion;
}

void UpdateChecker::start()
{
    if (m_timer)
        return;
    QPointer<UpdateChecker> self(this);
    m_timer = scheduler().every(checkInterval, this, [self] {
        if (self)
            self->checkIfDue();
    });
    if (m_sleepWake) {
        m_sleepWake->onDidWake = [self] {
            if (self)
                self->didWake();
        };
        if (!m_sleepWake->start())
            qCDebug(lcUpdateChecker) << "no wake signal: the periodic check alone runs after a sleep";
    }
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                didBecomeActive();
        });
    }
    checkLater(firstCheckDelay);
}

void UpdateChecker::checkLater(double seconds)
{
    QPointer<UpdateChecker> self(this);
    scheduler().after(seconds, this, [self] {
        if (self)
            self->checkIfDue();
    });
}

void UpdateChecker::didWake()
{
    checkLater(wakeDelay);
}

void UpdateChecker::didBecomeActive()
{
    checkIfDue();
}

void UpdateChecker::checkIfDue()
{
    if (!m_autoCheck)
        return;
    const Date now = scheduler().now();
    if (m_lastCheck && now.secondsSince(*m_lastCheck) < successSpacing)
        return;
    if (m_lastAttempt && now.secondsSince(*m_lastAttempt) < attemptSpacing)
        return;
    m_lastAttempt = now;
    check(false, nullptr);
}

void UpdateChecker::check(bool manual, std::function<void()> done)
{
    if (state() == State::checking) {
        if (done)
            done();
        return;
    }
    setState(State::checking);

    const QNetworkRequest request = m_endpoints.request(m_endpoints.releaseFeedURL());
    QNetworkReply *reply = m_network->get(request);
    // The body is read only up to the feed's limit: a larger one is no release.
    reply->setReadBufferSize(UpdateRelease::maxFeedBytes + 1);
    Scheduler *clock = &scheduler();
    const TimerId timeout = clock->after(requestTimeout, reply, [reply] {
        qCWarning(lcUpdateChecker) << "the release feed did not answer within" << requestTimeout << "s";
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > UpdateRelease::maxFeedBytes)
            reply->abort();
    });
    QPointer<UpdateChecker> self(this);
    connect(reply, &QNetworkReply::finished, this,
            [self, clock, reply, timeout, manual, done = std::move(done)]() mutable {
                clock->cancel(timeout);
                reply->deleteLater();
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                std::optional<UpdateRelease> release;
                if (reply->error() == QNetworkReply::NoError && status.toInt() == 200)
                    release = UpdateRelease::parse(reply->read(UpdateRelease::maxFeedBytes + 1));
                else
                    qCDebug(lcUpdateChecker) << "feed check failed:" << reply->error() << status.toInt();
                if (self)
                    self->finishCheck(manual, release, std::move(done));
            });
}

void UpdateChecker::finishCheck(bool manual, const std::optional<UpdateRelease> &release,
                                std::function<void()> done)
{
    if (!release) {
        setState(State::failed);
        if (done)
            done();
        return;
    }
    Defaults &store = defaults();
    m_lastCheck = scheduler().now();
    store.set(kLastCheckKey, m_lastCheck->toUnix());
    m_latest = release;
    m_latestKnown = release->version;
    store.set(kLatestKnownKey, release->version);
    Q_EMIT knownChanged();

    if (!isNewerVersion(release->version, appVersion())) {
        setState(State::upToDate);
        if (onUpToDate)
            onUpToDate();
    } else {
        setState(State::available, release->version);
        if (!manual && store.string(kNotifiedKey) != release->version) {
            store.set(kNotifiedKey, release->version);
            if (onUpdateAvailable)
                onUpdateAvailable(updateAvailableNotification(*release));
        }
    }
    if (done)
        done();
}

void UpdateChecker::setAutoCheck(bool on)
{
    const bool switchedOn = on && !m_autoCheck;
    if (on != m_autoCheck) {
        m_autoCheck = on;
        Q_EMIT autoCheckChanged();
    }
    defaults().set(kAutoCheckKey, on);
    if (switchedOn)
        checkIfDue();
}

bool UpdateChecker::hasUpdate() const
{
    return state() == State::available || (m_latestKnown && isNewerVersion(*m_latestKnown, appVersion()));
}

bool UpdateChecker::isCurrent() const
{
    return state() != State::available && m_latestKnown && !isNewerVersion(*m_latestKnown, appVersion());
}

void UpdateChecker::openDownloadPage()
{
    const QUrl page = m_latest && m_latest->url ? *m_latest->url : m_endpoints.downloadPageURL();
    if (openUrl)
        openUrl(page);
    else
        QDesktopServices::openUrl(page);
}

NotchNotification UpdateChecker::updateAvailableNotification(const UpdateRelease &release)
{
    const QString product = QStringLiteral("Quillanthor");
    const QStringList highlights = release.highlights();
    const QString body = highlights.isEmpty()
        ? QCoreApplication::translate("UpdateChecker", "%1 %2 è pronto: clicca per vedere le novità.")
              .arg(product, release.version)
        : QCoreApplication::translate("UpdateChecker", "%1 %2: %3").arg(product, release.version, highlights.first());
    NotchNotification card(product, QCoreApplication::translate("UpdateChecker", "Aggiornamento disponibile"), body,
                           NotchNotification::Icon::symbol(QStringLiteral("arrow.down.circle.fill"), QColor(Qt::white)));
    card.url = updateCardURL;
    card.subtitle = QString();
    card.kind = NotchNotification::Kind::standard;
    return card;
}
