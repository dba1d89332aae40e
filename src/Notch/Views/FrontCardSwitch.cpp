/*
 * Maps the front notification to the view that draws it and the layout object that view reads.
 * choose() picks a view and a text from the card's kind and optional payloads. setCard keeps the
 * card given, and setHasCard decides whether it is the one shown. refresh() re-chooses after every
 * input change. It replaces the layout only when presence, missing view or view type changes,
 * passes the card to the layout every time, and emits choiceChanged only when the choice itself
 * changes.
 */
#include "Notch/Views/FrontCardSwitch.h"

#include "Notch/Views/CallCardLayout.h"
#include "Notch/Views/CardRules.h"
#include "Notch/Views/ConnectionCardLayout.h"
#include "Notch/Views/DeviceCardLayout.h"
#include "Notch/Views/FeedbackSentLayout.h"
#include "Notch/Views/MacBatteryCardLayout.h"
#include "Notch/Views/MessageCardLayout.h"
#include "Notch/Views/NotificationCardLayout.h"
#include "Notch/Views/PhoneCardLayout.h"
#include "Notch/Views/PendingMorphLayout.h"
#include "Notch/Views/UpdateCelebrationLayout.h"
#include "Notch/Views/ViewCatalog.h"

using Kind = NotchNotification::Kind;
using View = FrontCardSwitch::View;

namespace {

// The card's id as plain text, without braces, for choices tied to one card.
QString idText(const NotchNotification &n)
{
    return n.id().toString(QUuid::WithoutBraces);
}

FrontCardSwitch::Choice byId(View view, const NotchNotification &n)
{
    return {view, idText(n)};
}

} // namespace

FrontCardSwitch::FrontCardSwitch(QObject *parent) : QObject(parent)
{
}

// A card with no pending key gets the full notification view unless it grew from a pending card
// that does not need a full card. Every other card morphs from its pending state, with the text
// set to its bundle identifier in lower case, or empty when there is none.
FrontCardSwitch::Choice FrontCardSwitch::standardRule(const NotchNotification &n)
{
    if (!n.pendingKey && (!n.grewFromPending || CardRules::needsFullCard(n)))
        return {View::Notification, {}};
    return {View::PendingMorph, n.bundleIdentifier ? n.bundleIdentifier->toLower() : QString()};
}

// Kinds whose view needs a payload, such as device, battery, phone, AI usage and connection, fall
// back to the standard rule when the payload is absent. A meeting falls back when there is no
// meeting monitor. For a message, a feedback kind wins over an update celebration.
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

// A function-local static, empty until something assigns it. makeLayout then builds a plain
// CardLayout for media.
std::function<CardLayout *(QObject *parent)> &FrontCardSwitch::mediaLayoutMaker()
{
    static std::function<CardLayout *(QObject *)> make;
    return make;
}

QString FrontCardSwitch::viewName(View view)
{
    switch (view) {
    case View::Media:
        return QStringLiteral("MediaCard");
    case View::Tray:
        return QStringLiteral("TrayCard");
    case View::Device:
        return QStringLiteral("DeviceCard");
    case View::AIAsk:
        return QStringLiteral("AIAskCard");
    case View::Call:
        return QStringLiteral("CallCard");
    case View::MissedList:
        return QStringLiteral("MissedListCard");
    case View::MacBattery:
        return QStringLiteral("MacBatteryCard");
    case View::MissedPill:
        return QStringLiteral("MissedPillView");
    case View::Phone:
        return QStringLiteral("PhoneCard");
    case View::Meeting:
        return QStringLiteral("MeetingCard");
    case View::AIUsage:
        return QStringLiteral("AIUsageCard");
    case View::Connection:
        return QStringLiteral("ConnectionCard");
    case View::FeedbackSent:
        return QStringLiteral("FeedbackSentCard");
    case View::UpdateCelebration:
        return QStringLiteral("UpdateCelebrationCard");
    case View::Message:
        return QStringLiteral("MessageCard");
    case View::Pomodoro:
        return QStringLiteral("PomodoroCard");
    case View::PomodoroSetup:
        return QStringLiteral("PomodoroSetupCard");
    case View::PomodoroCountdown:
        return QStringLiteral("PomodoroCountdownDot");
    case View::Notification:
        return QStringLiteral("NotificationCard");
    case View::PendingMorph:
        return QStringLiteral("PendingMorphCard");
    }
    return {};
}

// Scans the integer range from Media to PendingMorph, so only views in that range can be found. An
// unknown name gives nothing.
std::optional<FrontCardSwitch::View> FrontCardSwitch::viewNamed(const QString &name)
{
    for (int v = int(View::Media); v <= int(View::PendingMorph); ++v) {
        if (viewName(View(v)) == name)
            return View(v);
    }
    return std::nullopt;
}

QUrl FrontCardSwitch::viewUrl(View view)
{
    return ViewCatalog::url(viewName(view));
}

QUrl FrontCardSwitch::neutralViewUrl()
{
    return ViewCatalog::url(QStringLiteral("NeutralCard"));
}

// The layout is a child of `parent`. Views without a layout class of their own get the base
// CardLayout.
CardLayout *FrontCardSwitch::makeLayout(View view, QObject *parent)
{
    switch (view) {
    case View::Notification:
        return new NotificationCardLayout(parent);
    case View::PendingMorph:
        return new PendingMorphLayout(parent);
    case View::Connection:
        return new ConnectionCardLayout(parent);
    case View::MacBattery:
        return new MacBatteryCardLayout(parent);
    case View::Phone:
        return new PhoneCardLayout(parent);
    case View::Device:
        return new DeviceCardLayout(parent);
    case View::Media:
        if (const auto &make = mediaLayoutMaker())
            return make(parent);
        return new CardLayout(parent);
    case View::FeedbackSent:
        return new FeedbackSentLayout(parent);
    case View::UpdateCelebration:
        return new UpdateCelebrationLayout(parent);
    case View::Call:
        return new CallCardLayout(parent);
    case View::Message:
        return new MessageCardLayout(parent);
    default:
        return new CardLayout(parent);
    }
}

// No card gives an empty URL. A view the catalog has no URL for is replaced by the neutral card.
QUrl FrontCardSwitch::viewUrl() const
{
    if (!m_card)
        return {};
    return m_missing ? neutralViewUrl() : viewUrl(m_resolved.view);
}

void FrontCardSwitch::setCard(const NotchNotification &card)
{
    // The card is always remembered, but it only becomes the shown card while hasCard is true. A
    // card set while hidden appears when hasCard turns on.
    m_given = card;
    if (m_hasCard)
        m_card = card;
    Q_EMIT cardChanged();
    refresh();
}

void FrontCardSwitch::setHasCard(bool has)
{
    if (has == m_hasCard)
        return;
    m_hasCard = has;
    m_card = has ? std::optional<NotchNotification>(m_given) : std::nullopt;
    Q_EMIT cardChanged();
    refresh();
}

void FrontCardSwitch::setRender(CardRender *render)
{
    // The current layout takes the new render at once. Layouts made later get it in refresh().
    if (render == m_render)
        return;
    m_render = render;
    if (m_layout)
        m_layout->setRender(render);
    Q_EMIT renderChanged();
}

void FrontCardSwitch::setHasMeetingMonitor(bool has)
{
    if (has == m_hasMeetingMonitor)
        return;
    m_hasMeetingMonitor = has;
    Q_EMIT inputsChanged();
    refresh();
}

// The key decides whether a new layout is made. A second message card keeps the same message
// layout and only receives the new card. A switch from a message card to a call card, or to a
// missing view, replaces it. When no card is shown, the key's view is the default-constructed one
// and no layout is made.
void FrontCardSwitch::refresh()
{
    Choice resolved;
    bool missing = false;
    if (m_card) {
        resolved = choose(*m_card, m_hasMeetingMonitor);
        missing = viewUrl(resolved.view).isEmpty();
    }
    const LayoutKey key{m_card.has_value(), missing, resolved.view};
    const bool newLayout = !(key == m_layoutKey);
    if (newLayout) {
        // The view drawing the old card may still read its layout until it is replaced.
        if (m_layout)
            m_layout->deleteLater();
        m_layout = nullptr;
        if (key.present) {
            m_layout = missing ? new CardLayout(this) : makeLayout(resolved.view, this);
            m_layout->setRender(m_render);
        }
        m_layoutKey = key;
    }
    if (m_layout && m_card)
        m_layout->setCard(*m_card);
    // choiceChanged also fires when only the choice's text changes, such as a new card id under
    // the same view.
    if (newLayout || !(resolved == m_resolved) || missing != m_missing) {
        m_resolved = resolved;
        m_missing = missing;
        Q_EMIT choiceChanged();
    }
}
