#include "Notch/Views/FrontCardSwitch.h"

#include "Notch/Views/CardRules.h"
#include "Notch/Views/PendingMorphLayout.h"
#include "Notch/Views/ViewCatalog.h"


using Kind = NotchNotification::Kind;
using View = FrontCardSwitch::View;

namespace {

QString idText(const NotchNotification &n)
{
    return n.id().toString(QUuid::WithoutBraces);
}

FrontCardSwitch::Choice byId(View view, const NotchNotification &n)
{
    return {view, idText(n)};
}

} // namespace

FrontCardSwitch::FrontCardSwitch(QObject *parent) : QObject(parent) {}

FrontCardSwitch::Choice FrontCardSwitch::standardRule(const NotchNotification &n)
{
    if (!n.pendingKey && (!n.grewFromPending || CardRules::needsFullCard(n)))
        return {View::Notification, {}};
    return {View::PendingMorph, n.bundleIdentifier ? n.bundleIdentifier->toLower() : QString()};
}

FrontCardSwitch::Choice FrontCardSwitch::choose(const NotchNotification &n, bool hasMeetingMonitor)
{
    switch (n.kind) {
    case Kind::media:
        return {View::Media, QStringLiteral("media-card")};
    case Kind::tray:
        return {View::Tray, {}};
    case Kind::device:
        return n.device ? byId(View::Device, n) : standardRule(n);
    case Kind::call:
        return byId(n.call && n.call->ask ? View::AIAsk : View::Call, n);
    case Kind::missed:
        return {View::MissedList, {}};
    case Kind::battery:
        return n.macBattery ? byId(View::MacBattery, n) : standardRule(n);
    case Kind::missedPill:
        return {View::MissedPill, {}};
    case Kind::phone:
        return n.phone ? byId(View::Phone, n) : standardRule(n);
    case Kind::meeting:
        return hasMeetingMonitor ? Choice{View::Meeting, {}} : standardRule(n);
    case Kind::aiUsage:
        return n.aiUsage ? byId(View::AIUsage, n) : standardRule(n);
    case Kind::connection:
        return n.connection ? byId(View::Connection, n) : standardRule(n);
    case Kind::message:
        if (n.feedbackSent)
            return byId(View::FeedbackSent, n);
        return byId(n.updateCelebration ? View::UpdateCelebration : View::Message, n);
    case Kind::pomodoro:
        return byId(View::Pomodoro, n);
    case Kind::pomodoroSetup:
        return {View::PomodoroSetup, {}};
    case Kind::pomodoroCountdown:
        return {View::PomodoroCountdown, {}};
    case Kind::standard:
        break;
    }
    return standardRule(n);
}

QString FrontCardSwitch::viewName(View view)
{
    switch (view) {
    case View::Media: return QStringLiteral("MediaCard");
    case View::Tray: return QStringLiteral("TrayCard");
    case View::Device: return QStringLiteral("DeviceCard");
    case View::AIAsk: return QStringLiteral("AIAskCard");
    case View::Call: return QStringLiteral("CallCard");
    case View::MissedList: return QStringLiteral("MissedListCard");
    case View::MacBattery: return QStringLiteral("MacBatteryCard");
    case View::MissedPill: return QStringLiteral("MissedPillView");
    case View::Phone: return QStringLiteral("PhoneCard");
    case View::Meeting: return QStringLiteral("MeetingCard");
    case View::AIUsage: return QStringLiteral("AIUsageCard");
    case View::Connection: return QStringLiteral("ConnectionCard");
    case View::FeedbackSent: return QStringLiteral("FeedbackSentCard");
    case View::UpdateCelebration: return QStringLiteral("UpdateCelebrationCard");
    case View::Message: return QStringLiteral("MessageCard");
    case View::Pomodoro: return QStringLiteral("PomodoroCard");
    case View::PomodoroSetup: return QStringLiteral("PomodoroSetupCard");
    case View::PomodoroCountdown: return QStringLiteral("PomodoroCountdownDot");
    case View::Notification: return QStringLiteral("NotificationCard");
    case View::PendingMorph: return QStringLiteral("PendingMorphCard");
    }
    return {};
}

QUrl FrontCardSwitch::viewUrl(View view)
{
    return ViewCatalog::url(viewName(view));
}

void FrontCardSwitch::setNotification(const QVariant &notification)
{
    m_notification = notification;
    if (notification.metaType() == QMetaType::fromType<NotchNotification>())
        m_card = notification.value<NotchNotification>();
    else
        m_card.reset();
    Q_EMIT notificationChanged();
    refresh();
}

void FrontCardSwitch::setHasMeetingMonitor(bool has)
{
    if (has == m_hasMeetingMonitor)
        return;
    m_hasMeetingMonitor = has;
    Q_EMIT inputsChanged();
    refresh();
}

void FrontCardSwitch::setRetracting(bool retracting)
{
    if (retracting == m_retracting)
        return;
    m_retracting = retracting;
    Q_EMIT inputsChanged();
    refresh();
}

void FrontCardSwitch::setBlobWidth(double width)
{
    if (width == m_blobWidth)
        return;
    m_blobWidth = width;
    Q_EMIT blobWidthChanged();
    refresh();
}

void FrontCardSwitch::refresh()
{
    Choice resolved;
    double progress = 0;
    if (m_card) {
        resolved = choose(*m_card, m_hasMeetingMonitor);
        // Views of later subsystems that this build lacks draw as the standard rule would.
        if (viewUrl(resolved.view).isEmpty())
            resolved = standardRule(*m_card);
        progress = PendingMorphLayout::progressFor(m_card->pendingKey.has_value(), m_retracting, m_blobWidth);
    }
    if (!(resolved == m_resolved)) {
        m_resolved = resolved;
        Q_EMIT choiceChanged();
    }
    if (progress != m_morphProgress) {
        m_morphProgress = progress;
        Q_EMIT morphProgressChanged();
    }
}
