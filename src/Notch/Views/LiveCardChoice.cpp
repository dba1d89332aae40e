/*
 * Maps a card to a view name through FrontCardSwitch and keeps a CardLayout for that view. refresh
 * runs on construction and after each card or monitor change. It rebuilds the layout only when the
 * name changes, and otherwise just hands the new card to the existing layout.
 */
#include "Notch/Views/LiveCardChoice.h"

#include "Notch/Views/FrontCardSwitch.h"

using Kind = NotchNotification::Kind;

LiveCardChoice::LiveCardChoice(QObject *parent) : QObject(parent)
{
    refresh();
}

QString LiveCardChoice::viewFor(const NotchNotification &card, bool hasMeetingMonitor)
{
    using View = FrontCardSwitch::View;
    std::optional<View> live;
    switch (card.kind) {
    case Kind::media:
        live = View::Media;
        break;
    case Kind::meeting:
        // An empty name means nothing is drawn; refresh then leaves viewUrl empty.
        if (!hasMeetingMonitor)
            return {};
        live = View::Meeting;
        break;
    case Kind::aiUsage:
        if (!card.aiUsage)
            return {};
        live = View::AIUsage;
        break;
    case Kind::pomodoro:
        live = View::Pomodoro;
        break;
    default:
        break;
    }
    // Until a live view is built, its card is drawn as a notification.
    if (live && !FrontCardSwitch::viewUrl(*live).isEmpty())
        return FrontCardSwitch::viewName(*live);
    return FrontCardSwitch::viewName(View::Notification);
}

void LiveCardChoice::setCard(const NotchNotification &card)
{
    m_card = card;
    refresh();
    Q_EMIT cardChanged();
}

void LiveCardChoice::setHasMeetingMonitor(bool has)
{
    if (has == m_hasMeetingMonitor)
        return;
    m_hasMeetingMonitor = has;
    refresh();
    Q_EMIT hasMeetingMonitorChanged();
}

void LiveCardChoice::setRender(CardRender *render)
{
    if (render == m_render)
        return;
    m_render = render;
    // An existing layout gets the new render at once; a layout built later receives it in refresh.
    if (m_layout)
        m_layout->setRender(render);
    Q_EMIT renderChanged();
}

void LiveCardChoice::refresh()
{
    const QString name = viewFor(m_card, m_hasMeetingMonitor);
    // The first refresh has no layout yet, so one is always built.
    const bool newView = name != m_name || !m_layout;
    if (newView) {
        m_name = name;
        const std::optional<FrontCardSwitch::View> view = FrontCardSwitch::viewNamed(name);
        m_url = view ? FrontCardSwitch::viewUrl(*view) : QUrl();
        if (m_layout)
            m_layout->deleteLater();
        // An empty or unknown name still gets a Notification layout, parented here.
        m_layout = FrontCardSwitch::makeLayout(view.value_or(FrontCardSwitch::View::Notification), this);
        m_layout->setRender(m_render);
    }
    // Runs on every refresh, so a new card reaches the same layout without a viewChanged signal.
    m_layout->setCard(m_card);
    if (newView)
        Q_EMIT viewChanged();
}
