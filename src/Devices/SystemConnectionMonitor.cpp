/*
 * Turns network path updates into online/link snapshots and decides when a lost or restored
 * connection deserves an alert. start() wires the sleep/wake and path sources to willSleep,
 * didWake and handlePath. handlePath updates the current snapshot and the last good network, and
 * on a real change either schedules a loss or calls checkReturn. A scheduled loss fires after
 * lossConfirmDelay in confirmLoss, which rechecks the live state, sleep, the post-wake quiet
 * period and Wi-Fi power before recording the shown loss and calling onEvent. Each decision is
 * logged to the debug category and to a capped diary that diagnostics() prints.
 */
#include "Devices/SystemConnectionMonitor.h"

#include "Notch/Views/ConnectionTexts.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcConnection, "quillanthor.devices.connection", QtWarningMsg)

namespace {

// Hotspot is grouped with Wi-Fi, so both can get a network name and both can fall back to a cable.
bool isWifiLike(ConnectionLink link)
{
    return link == ConnectionLink::wifi || link == ConnectionLink::hotspot;
}

} // namespace

NetworkSnapshot NetworkSnapshot::fromPath(const NetworkPath &path)
{
    // An unsatisfied path yields the default snapshot, offline with no link, which description()
    // reports as "offline".
    if (!path.satisfied)
        return {};
    NetworkSnapshot snapshot;
    snapshot.online = true;
    // The order matters: an expensive path is a hotspot even when it also uses Wi-Fi or a cable,
    // so expensive plus usesWifi gives hotspot, not wifi.
    if (path.expensive)
        snapshot.link = ConnectionLink::hotspot;
    else if (path.usesWifi)
        snapshot.link = ConnectionLink::wifi;
    else if (path.usesWired)
        snapshot.link = ConnectionLink::wired;
    else
        snapshot.link = ConnectionLink::other;
    return snapshot;
}

QString NetworkSnapshot::description() const
{
    if (!online)
        return QStringLiteral("offline");
    // fromPath sets a link in every online branch, so "online" only appears for snapshots built
    // directly.
    return link ? ConnectionTexts::rawValue(*link) : QStringLiteral("online");
}

SystemConnectionMonitor::SystemConnectionMonitor(std::unique_ptr<NetworkPathSource> paths,
                                                 std::unique_ptr<SleepWakeSource> sleep, Scheduler &scheduler,
                                                 QObject *parent)
    : QObject(parent),
      m_paths(std::move(paths)),
      m_sleep(std::move(sleep)),
      m_scheduler(scheduler),
      m_history(diaryCap, QStringLiteral("HH:mm:ss"), scheduler)
{
}

SystemConnectionMonitor::~SystemConnectionMonitor()
{
    // Cancels a loss still waiting to be confirmed, whose callback captures this.
    m_scheduler.cancel(m_pendingLoss);
}

// The new monitor owns the default path and sleep sources and stays idle until start().
std::unique_ptr<ConnectionMonitor> ConnectionMonitor::create(Scheduler &scheduler)
{
    return std::unique_ptr<ConnectionMonitor>(
        new SystemConnectionMonitor(NetworkPathSource::createDefault(), SleepWakeSource::createDefault(), scheduler));
}

void SystemConnectionMonitor::start()
{
    // Prevents the callbacks from being wired and the sources started twice.
    if (m_started)
        return;
    m_started = true;
    // The source callbacks hold a QPointer, so a callback that arrives after the monitor is
    // destroyed does nothing.
    QPointer<SystemConnectionMonitor> self(this);
    m_sleep->onWillSleep = [self] {
        if (self)
            self->willSleep();
    };
    m_sleep->onDidWake = [self] {
        if (self)
            self->didWake();
    };
    m_sleep->start();
    m_paths->onPath = [self](const NetworkPath &path) {
        if (self)
            self->handlePath(NetworkSnapshot::fromPath(path));
    };
    m_paths->start();
}

std::optional<QString> SystemConnectionMonitor::wifiName() const
{
    const std::optional<WifiInterfaceState> wifi = m_paths->wifi();
    // An absent interface, an absent SSID and an empty SSID all count as no name.
    if (!wifi || !wifi->ssid || wifi->ssid->isEmpty())
        return std::nullopt;
    return wifi->ssid;
}

void SystemConnectionMonitor::handlePath(const NetworkSnapshot &snapshot)
{
    // old is captured before m_current is replaced so that the transition can be compared and
    // logged below.
    const NetworkSnapshot old = m_current;
    // currentChanged fires only on an actual change; a repeated identical path emits nothing.
    if (!(snapshot == m_current)) {
        m_current = snapshot;
        Q_EMIT currentChanged();
    }

    // Only an online snapshot with a link updates the last good network, so going offline keeps
    // the previous one for naming the loss.
    if (snapshot.online && snapshot.link) {
        std::optional<QString> name;
        if (isWifiLike(*snapshot.link)) {
            name = wifiName();
            // When the SSID can't be read, the previous name is kept only for the same kind of
            // link. For example, wifi "Home" followed by wifi with no readable SSID keeps "Home",
            // but a hotspot after wifi gets no name.
            if (!name && m_lastGood && m_lastGood->link == *snapshot.link)
                name = m_lastGood->name;
        }
        // A non-Wi-Fi link stores no name, so a later Wi-Fi path without an SSID gets none either.
        m_lastGood = Good{*snapshot.link, name};
    }

    // The first path only records the starting state; without a previous state there is nothing to
    // alert on or to return from.
    if (!m_hasFirstPath) {
        m_hasFirstPath = true;
        log(QStringLiteral("avvio: ") + snapshot.description());
        return;
    }
    if (old.online == snapshot.online && old.link == snapshot.link)
        return;
    log(old.description() + QStringLiteral(" → ") + snapshot.description());

    // If the old state was online with a link and the new one is offline, a loss is scheduled.
    // Wi-Fi-like to wired schedules a loss with a wired fallback and then checks for a return. Any
    // other online-to-online switch only checks for a return. If the old state wasn't online with
    // a link and the new one isn't either, nothing happens.
    if (old.online && old.link) {
        const ConnectionLink lost = *old.link;
        if (!snapshot.online) {
            ConnectionAlert alert;
            alert.event = ConnectionAlert::Event::lost;
            alert.link = lost;
            // The name is used only if the last good network was the lost link. m_lastGood is
            // updated only for online snapshots, so here it still describes the old link.
            if (m_lastGood && m_lastGood->link == lost)
                alert.networkName = m_lastGood->name;
            scheduleLoss(alert);
            // Returns before checkReturn, because going offline can't close a shown loss.
            return;
        }
        // fromPath never produces an online snapshot without a link; such a snapshot neither
        // alerts nor checks for a return.
        if (!snapshot.link)
            return;
        // For example, wifi to wired while online is a loss with the cable as fallback, confirmed
        // only if the link is still wired after the delay.
        if (isWifiLike(lost) && *snapshot.link == ConnectionLink::wired) {
            ConnectionAlert alert;
            alert.event = ConnectionAlert::Event::lost;
            alert.link = lost;
            alert.fallback = ConnectionLink::wired;
            scheduleLoss(alert);
        }
    } else if (!(snapshot.online && snapshot.link)) {
        return;
    }
    checkReturn(snapshot);
}

// handlePath calls this only for an online snapshot with a link, so now.link is always set here.
void SystemConnectionMonitor::checkReturn(const NetworkSnapshot &now)
{
    if (!m_shownLoss)
        return;
    const ShownLoss shown = *m_shownLoss;
    // A fallback loss closes silently once the original link is back. Any other link, for example
    // still wired, keeps it open.
    if (shown.alert.fallback) {
        if (now.link == shown.alert.link)
            m_shownLoss.reset();
        return;
    }
    // A loss without a fallback is cleared on any return, even when the return itself isn't
    // announced below.
    m_shownLoss.reset();
    const Date when = m_scheduler.now();
    // For example, a return 3599 s after the card is announced, and one at 3600 s is not. A return
    // while asleep or within 20 s of a wake is also silent.
    if (when.secondsSince(shown.at) >= returnWindow || m_asleep || inQuietPeriod())
        return;
    ConnectionAlert alert;
    alert.event = ConnectionAlert::Event::restored;
    alert.link = *now.link;
    // The name comes from the last good network, which handlePath has just set from this same
    // snapshot.
    if (isWifiLike(alert.link) && m_lastGood)
        alert.networkName = m_lastGood->name;
    log(QStringLiteral("card: ") + QCoreApplication::translate("ConnectionAlert", "Di nuovo online")
        + QStringLiteral(" · ") + ConnectionTexts::detail(alert));
    if (onEvent)
        onEvent(alert);
}

void SystemConnectionMonitor::scheduleLoss(const ConnectionAlert &alert)
{
    // Only one loss waits at a time. For example, wifi to wired schedules a fallback loss, and
    // going offline within 4 s replaces it with a plain loss.
    m_scheduler.cancel(m_pendingLoss);
    m_pendingLoss = m_scheduler.after(lossConfirmDelay, this, [this, alert] {
        // Cleared before confirming, so lossPending() reads false once the timer has fired.
        m_pendingLoss = 0;
        confirmLoss(alert);
    });
}

void SystemConnectionMonitor::confirmLoss(const ConnectionAlert &alert)
{
    // The state is rechecked at fire time: a fallback loss needs the link to still be the
    // fallback, and a plain loss needs the computer to still be offline.
    if (alert.fallback) {
        if (m_current.link != alert.fallback)
            return;
    } else if (m_current.online) {
        log(QStringLiteral("tornata entro %1 s: niente card").arg(lossConfirmDelay));
        return;
    }
    // willSleep cancels the pending loss, but a loss scheduled during the quiet period can still
    // fire here and is dropped.
    if (m_asleep || inQuietPeriod()) {
        log(QStringLiteral("persa durante lo stop/risveglio: niente card"));
        return;
    }
    // A Wi-Fi interface that reports itself powered off means the loss was deliberate. An unknown
    // interface state doesn't block the card.
    if (isWifiLike(alert.link)) {
        const std::optional<WifiInterfaceState> wifi = m_paths->wifi();
        if (wifi && !wifi->poweredOn) {
            log(QStringLiteral("Wi‑Fi spento a mano: niente card"));
            return;
        }
    }
    // Records when the card was shown so that checkReturn can apply returnWindow.
    m_shownLoss = ShownLoss{alert, m_scheduler.now()};
    log(QStringLiteral("card: ") + ConnectionTexts::title(alert) + QStringLiteral(" · ")
        + ConnectionTexts::detail(alert));
    if (onEvent)
        onEvent(alert);
}

// Sleeping drops any pending loss and forgets the shown loss, so no return card follows a wake.
void SystemConnectionMonitor::willSleep()
{
    m_asleep = true;
    m_scheduler.cancel(m_pendingLoss);
    m_pendingLoss = 0;
    m_shownLoss.reset();
    log(QStringLiteral("stop del Mac"));
}

void SystemConnectionMonitor::didWake()
{
    m_asleep = false;
    // Starts the quiet period: losses confirmed and returns seen before now plus wakeQuietPeriod
    // (20 s) stay silent.
    m_quietUntil = m_scheduler.now().addingSeconds(wakeQuietPeriod);
    log(QStringLiteral("risveglio: silenzio per %1 s").arg(wakeQuietPeriod));
}

bool SystemConnectionMonitor::inQuietPeriod() const
{
    // m_quietUntil starts far in the past, so this is false until the first wake.
    return m_scheduler.now() < m_quietUntil;
}

void SystemConnectionMonitor::log(const QString &line)
{
    qCDebug(lcConnection) << line;
    m_history.add(line);
}

// Static and built only from the alert; the card's URL opens the settings for the alert's link.
NotchNotification SystemConnectionMonitor::makeNotification(const ConnectionAlert &alert)
{
    NotchNotification card(
        QCoreApplication::translate("ConnectionAlert", "Connessione"), ConnectionTexts::title(alert),
        ConnectionTexts::detail(alert),
        NotchNotification::Icon::symbol(ConnectionTexts::recordSymbol(alert), ConnectionTexts::eventColor(alert)));
    card.url = QUrl(ConnectionTexts::settingsUrl(alert.link));
    card.kind = NotchNotification::Kind::connection;
    card.connection = alert;
    return card;
}

QString SystemConnectionMonitor::diagnostics() const
{
    QString text = QStringLiteral("Connessione: ") + m_current.description();
    if (m_lastGood) {
        text += QStringLiteral(" · ultima rete ") + ConnectionTexts::rawValue(m_lastGood->link)
            + (m_lastGood->name ? QStringLiteral(" «") + *m_lastGood->name + QStringLiteral("»")
                                : QStringLiteral(" (nome non disponibile)"));
    }
    text += QStringLiteral("\n  monitor: ") + (m_started ? QStringLiteral("attivo") : QStringLiteral("spento"));
    if (m_asleep || inQuietPeriod())
        text += QStringLiteral(" · in silenzio (stop/risveglio)");
    for (const QString &line : m_history.lines())
        text += QStringLiteral("\n  ") + line;
    return text;
}
