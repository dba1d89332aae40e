#include "Controller/NotchController.h"
#include "Controller/NotificationTextReader.h"

#include "Meetings/InviteResponder.h"
#include "Meetings/MeetingJoinFinder.h"
#include "Missed/MissedWiring.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/MessageBaselines.h"
#include "Notifications/NotificationApps.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"
#include "Notifications/SystemBanners.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcControllerIntake, "quillanthor.controller.intake", QtWarningMsg)

// Other applications' notifications reach the notch by three signals (the daemon presenting one,
// its text in the log, its database row); the intake makes sure each notification is shown once,
// as early as its text is known, and never while the user keeps it off the lock screen.

namespace {

constexpr double appRetryDelays[] = {0.2, 0.3, 0.5, 0.8};
constexpr double databaseRepollDelay = 0.12;
constexpr double bannerReapplyGap = 5.0;

const QString ignoredLine = QStringLiteral("ignorata (Mac bloccato o notifiche spente)");

// Lower-cased letters, marks and digits of every script, in order: blanks and punctuation never
// take part in a match.
QString intakeTextKey(const QString &text)
{
    QString key;
    const QList<uint> scalars = text.toLower().toUcs4();
    for (uint scalar : scalars) {
        const QChar::Category category = QChar::category(char32_t(scalar));
        const bool keep = QChar::isLetterOrNumber(char32_t(scalar)) || category == QChar::Mark_NonSpacing
            || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
        if (keep)
            key += QString::fromUcs4(reinterpret_cast<const char32_t *>(&scalar), 1);
    }
    return key;
}

QString intakeCardKey(const NotchNotification &card)
{
    return intakeTextKey(card.title + QLatin1Char(' ') + card.body);
}

} // namespace

void NotchController::setTextReader(std::unique_ptr<NotificationTextReader> reader)
{
    m_textReader = std::move(reader);
}

void NotchController::diary(const QString &line)
{
    m_sources.logWatcher->log(line);
}

bool NotchController::isExcluded(const QString &lowerBundle) const
{
    return NotificationApps::loadExcluded(&m_defaults).contains(lowerBundle);
}

bool NotchController::holdsWhileLocked() const
{
    return m_isScreenLocked && !m_lockScreenNotificationsEnabled;
}

void NotchController::hold(NotchNotification card)
{
    m_intake.heldWhileLocked << std::move(card);
    while (m_intake.heldWhileLocked.size() > NotchIntakeState::heldLimit) {
        // Pushed out unseen: the missed list keeps it, so it is not lost.
        m_model->missed().record(m_intake.heldWhileLocked.takeFirst());
    }
}

void NotchController::rememberShown(const std::optional<QString> &app, const QStringList &texts)
{
    const QString lowerApp = app ? app->toLower() : QString();
    const Date now = m_scheduler.now();
    for (const QString &text : texts)
        m_intake.shownInstantly << NotchIntakeState::Shown{lowerApp, intakeTextKey(text), now};
}

bool NotchController::wasShownInstantly(const NotchNotification &card)
{
    const Date now = m_scheduler.now();
    m_intake.shownInstantly.removeIf([now](const NotchIntakeState::Shown &entry) {
        return now.secondsSince(entry.at) > NotchIntakeState::shownLifetime;
    });
    const QString app = card.bundleIdentifier ? card.bundleIdentifier->toLower() : QString();
    const QString key = intakeCardKey(card);
    for (qsizetype i = 0; i < m_intake.shownInstantly.size(); ++i) {
        const NotchIntakeState::Shown &entry = m_intake.shownInstantly.at(i);
        if (entry.app == app && (entry.text.isEmpty() || key.contains(entry.text))) {
            m_intake.shownInstantly.removeAt(i);
            return true;
        }
    }
    return false;
}

bool NotchController::consumeSkipMark(const QString &lowerBundle)
{
    auto found = m_intake.presentsToSkip.find(lowerBundle);
    if (found == m_intake.presentsToSkip.end())
        return false;
    const Date now = m_scheduler.now();
    found->removeIf([now](Date at) { return now.secondsSince(at) > NotchIntakeState::skipLifetime; });
    if (found->isEmpty())
        return false;
    found->removeFirst();
    return true;
}

void NotchController::handlePresented(const QString &bundleIdentifier)
{
    if (!m_realNotificationsEnabled || holdsWhileLocked()) {
        diary(ignoredLine);
        return;
    }
    const QString lower = bundleIdentifier.toLower();
    if (dropsForWebSession(bundleIdentifier))
        return;
    if (isExcluded(lower)) {
        diary(bundleIdentifier + QStringLiteral(" · esclusa nelle Impostazioni"));
        return;
    }
    const bool readable = m_textReader->canRead(bundleIdentifier);
    if (readable) {
        if (consumeSkipMark(lower)) {
            diary(bundleIdentifier + QStringLiteral(" · già nel bollino"));
            return;
        }
        if (const std::optional<NotificationTextRead> read = m_textReader->read(bundleIdentifier)) {
            deliverRead(*read, bundleIdentifier);
            return;
        }
    }
    std::optional<NotchNotification> placeholder = CardFactories::pending(bundleIdentifier);
    if (!placeholder) {
        diary(QStringLiteral("nessuna card in arrivo per %1 (app non trovata)").arg(bundleIdentifier));
        return;
    }
    m_model->postPending(std::move(*placeholder));
    diary(QStringLiteral("card in arrivo · ") + m_model->stateSummary());
    lookUpTelegramText(bundleIdentifier);
    if (readable)
        appTextRetry(bundleIdentifier);
}

void NotchController::handleLogContent(NotchNotification card)
{
    if (!m_realNotificationsEnabled)
        return;
    if (card.bundleIdentifier) {
        const QString bundle = *card.bundleIdentifier;
        const QString lower = bundle.toLower();
        // The present signal of the same notification has said why already.
        if (waitsForWebSession(lower) || isExcluded(lower))
            return;
        if (m_textReader->canRead(bundle) && !holdsWhileLocked()) {
            if (wasShownInstantly(card)) {
                rememberShown(bundle, {card.body});
                diary(QStringLiteral("log: %1 già mostrata dal database dell'app").arg(card.appName));
                return;
            }
            if (consumeSkipMark(lower)) {
                rememberShown(bundle, {card.body});
                diary(bundle + QStringLiteral(" · già nel bollino"));
                return;
            }
            if (const std::optional<NotificationTextRead> read = m_textReader->read(bundle)) {
                deliverRead(*read, bundle);
                return;
            }
        }
    }
    rememberShown(card.bundleIdentifier, {card.body});
    resolveWhatsAppMentions(card);
    deliver(std::move(card));
}

void NotchController::handleDatabaseSaved()
{
    if (!m_realNotificationsEnabled)
        return;
    if (m_sources.watcher->isOpen())
        m_sources.watcher->poll(QStringLiteral("log"));
    pollAgainAfterSave();
}

Task NotchController::pollAgainAfterSave()
{
    QPointer<NotchController> self(this);
    co_await sleepFor(databaseRepollDelay, this, m_scheduler);
    if (self && self->m_sources.watcher->isOpen())
        self->m_sources.watcher->poll(QStringLiteral("log"));
}

void NotchController::handleDatabaseRow(NotchNotification card)
{
    if (m_hideSystemBanners && m_realNotificationsEnabled) {
        const auto *banners = dynamic_cast<const SystemBanners *>(m_sources.banners.get());
        const bool stale = !banners || m_scheduler.now().secondsSince(banners->lastApply()) > bannerReapplyGap;
        if (stale)
            m_sources.banners->apply(true, false);
    }
    if (!m_realNotificationsEnabled)
        return;
    // The desktop's notifications come by this road only: a dropped one is told here.
    if (card.bundleIdentifier
        && (dropsForWebSession(*card.bundleIdentifier) || isExcluded(card.bundleIdentifier->toLower())))
        return;
    // Seen here even when the card itself is not shown again, so an unfolded missed row finds it.
    rememberSeenRead(m_model->missed(), card, {});
    if (wasShownInstantly(card)) {
        diary(QStringLiteral("database: %1 già mostrata subito").arg(card.appName));
        return;
    }
    if (card.bundleIdentifier && m_textReader->canRead(*card.bundleIdentifier)) {
        const QString bundle = *card.bundleIdentifier;
        if (const std::optional<NotificationTextRead> read = m_textReader->read(bundle)) {
            card = read->notification;
            card.stackCount = read->count;
            card.stackHistory = read->history;
            rememberShown(bundle, read->texts);
            rememberSeenRead(m_model->missed(), card, read->history);
            diary(QStringLiteral("database: %1 · riletta dal database dell'app (%2)").arg(card.appName).arg(read->count));
        }
    }
    resolveWhatsAppMentions(card);
    attachWhatsAppClientReply(card);
    if (!card.join)
        card.join = MeetingJoinFinder::shared().join(card);
    // A meeting link answers the notification already: only without one is it an invitation.
    if (!card.join && !card.invite)
        card.invite = InviteResponder::shared().detect(card);
    if (holdsWhileLocked()) {
        hold(std::move(card));
        return;
    }
    const QString appName = card.appName;
    if (m_model->fulfilPending(card)) {
        diary(QStringLiteral("testo abbinato: ") + appName);
        return;
    }
    diary(QStringLiteral("testo senza card in arrivo: ") + appName);
    m_model->post(std::move(card));
}

void NotchController::deliverRead(const NotificationTextRead &read, const QString &bundleIdentifier)
{
    NotchNotification card = read.notification;
    card.stackCount = read.count;
    card.stackHistory = read.history;
    rememberShown(bundleIdentifier, read.texts);
    rememberSeenRead(m_model->missed(), card, read.history);
    if (read.count >= 2) {
        QList<Date> &marks = m_intake.presentsToSkip[bundleIdentifier.toLower()];
        for (int i = 1; i < read.count; ++i)
            marks << m_scheduler.now();
    }
    diary(QStringLiteral("%1 · testo dal database dell'app (%2)").arg(card.appName).arg(read.count));
    deliver(std::move(card));
}

void NotchController::deliver(NotchNotification card)
{
    attachWhatsAppClientReply(card);
    if (holdsWhileLocked()) {
        hold(std::move(card));
        return;
    }
    if (!m_model->fulfilPending(card))
        m_model->post(std::move(card));
}

Task NotchController::appTextRetry(QString bundleIdentifier)
{
    QPointer<NotchController> self(this);
    for (double delay : appRetryDelays) {
        co_await sleepFor(delay, this, m_scheduler);
        if (!self)
            co_return;
        if (const std::optional<NotificationTextRead> read = self->m_textReader->read(bundleIdentifier)) {
            self->deliverRead(*read, bundleIdentifier);
            co_return;
        }
    }
}

void NotchController::handleNotificationsConnected()
{
    m_model->post(CardFactories::notificationsConnected());
    m_sources.appReader->prepareBaselines();
    if (m_hideSystemBanners && m_realNotificationsEnabled)
        m_sources.banners->apply(true, true);
}

void NotchController::handleRemovedFromCenter(const QSet<NotchNotification::SourceKey> &keys)
{
    m_intake.heldWhileLocked.removeIf([&keys](const NotchNotification &card) {
        return card.kind == NotchNotification::Kind::standard && !card.pendingKey
            && keys.contains(NotchNotification::SourceKey::normalized(card.bundleIdentifier, card.title, card.body));
    });
    m_model->withdraw(keys);
    diary(QStringLiteral("tolta dal Centro Notifiche: %1 notifica/e → via dal notch").arg(keys.size()));
}

void NotchController::installIntakeCallbacks()
{
    QPointer<NotchController> self(this);
    NotificationLogWatcher &log = *m_sources.logWatcher;
    log.onPresent = [self](const QString &bundleIdentifier) {
        if (self)
            self->handlePresented(bundleIdentifier);
    };
    log.onContent = [self](const NotchNotification &card) {
        if (self)
            self->handleLogContent(card);
    };
    log.onDatabaseSaved = [self] {
        if (self)
            self->handleDatabaseSaved();
    };
    NotificationWatcher &watcher = *m_sources.watcher;
    watcher.onNotification = [self](const NotchNotification &card) {
        if (self)
            self->handleDatabaseRow(card);
    };
    watcher.onConnected = [self] {
        if (self)
            self->handleNotificationsConnected();
    };
    watcher.onRemoved = [self](const QSet<NotchNotification::SourceKey> &keys) {
        if (self)
            self->handleRemovedFromCenter(keys);
    };
}
