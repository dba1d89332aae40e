/*
 * Builds the QML model of the live meeting card from a MeetingAppMonitor: the one passed to
 * setMonitor or, while none is set, MeetingAppMonitor::current(). follow() ties the monitor's six
 * state signals to both changed and timeChanged, so bindings re-read whenever the meeting moves.
 * The getters keep no copy of the monitor's state; each call asks the monitor and the
 * MeetingCardRules functions again. setTime moves the elapsed text and re-follows when the current
 * monitor has been replaced. press plays a haptic tap first, then forwards the control to the
 * monitor's toggle.
 */
#include "Meetings/MeetingCardModel.h"

#include "Meetings/MeetingAppMonitor.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Views/CardStyle.h"
#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

// Returns a reference to a function-local static, so setHaptics can write the pointer that press
// reads; it starts as null, which makes press use the system feedback.
HapticFeedback *&meetingCardHaptics()
{
    static HapticFeedback *installed = nullptr;
    return installed;
}

} // namespace

void MeetingCardModel::setHaptics(HapticFeedback *haptics)
{
    // Only the raw pointer is stored, so the caller must keep the object alive for as long as
    // presses can happen.
    meetingCardHaptics() = haptics;
}

MeetingCardModel::MeetingCardModel(QObject *parent) : QObject(parent)
{
    // Following at construction makes a fresh card listen to the current monitor and emit both
    // signals before any property is set.
    follow();
}

MeetingAppMonitor *MeetingCardModel::monitor() const
{
    // m_given is a QPointer, so a given monitor that is destroyed reads as null and the card falls
    // back to the current one.
    return m_given ? m_given.data() : MeetingAppMonitor::current();
}

QObject *MeetingCardModel::monitorObject() const
{
    return monitor();
}

void MeetingCardModel::setMonitor(QObject *given)
{
    // A QObject that is not a MeetingAppMonitor casts to null, which clears the given monitor and
    // falls back to current().
    MeetingAppMonitor *monitor = qobject_cast<MeetingAppMonitor *>(given);
    // Setting the same monitor again skips the reconnect and the change signals.
    if (monitor == m_given)
        return;
    m_given = monitor;
    follow();
}

void MeetingCardModel::setTime(double time)
{
    // An unchanged frame time returns before any signal is emitted.
    if (time == m_time)
        return;
    m_time = time;
    // The monitor that started last can change under a card that reads it.
    if (!m_given && m_followed != MeetingAppMonitor::current())
        follow();
    Q_EMIT timeChanged();
}

void MeetingCardModel::follow()
{
    // Dropping every connection to the previous monitor first means a switch never leaves the card
    // reacting to two monitors.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // m_followed records which monitor is connected; setTime compares it with current() to notice
    // that it was replaced.
    m_followed = monitor();
    if (MeetingAppMonitor *followed = m_followed) {
        for (auto signal : {&MeetingAppMonitor::meetingChanged, &MeetingAppMonitor::micMutedChanged,
                            &MeetingAppMonitor::cameraOnChanged, &MeetingAppMonitor::sharingChanged,
                            &MeetingAppMonitor::deafenedChanged, &MeetingAppMonitor::controlsHintChanged}) {
            // Each monitor signal fires both card signals, because the buttons, title and time
            // text all read the same meeting state, giving twelve connections for the six signals.
            m_connections << connect(followed, signal, this, &MeetingCardModel::changed);
            m_connections << connect(followed, signal, this, &MeetingCardModel::timeChanged);
        }
    }
    // Emitted even when no monitor is found, so bindings re-read after a switch to none.
    Q_EMIT changed();
    Q_EMIT timeChanged();
}

bool MeetingCardModel::discord() const
{
    const MeetingAppMonitor *followed = monitor();
    // Only a followed meeting whose service is discord selects the Discord layout; no monitor or
    // no meeting gives the standard one.
    return followed && followed->followedMeeting() && followed->followedMeeting()->service == MeetingService::discord;
}

QString MeetingCardModel::eyebrow() const
{
    const MeetingAppMonitor *followed = monitor();
    return followed ? followed->serviceName() : QString();
}

QString MeetingCardModel::title() const
{
    // A press that found nothing because the desktop's accessibility is off says so in place.
    if (const MeetingAppMonitor *followed = monitor(); followed && !followed->controlsHint().isEmpty())
        return followed->controlsHint();
    return discord() ? QCoreApplication::translate("MeetingCards", "In chiamata")
                     : QCoreApplication::translate("MeetingCards", "In riunione");
}

NotchNotification MeetingCardModel::iconCard() const
{
    const MeetingAppMonitor *followed = monitor();
    const QString bundle = followed ? followed->bundleID() : QString();
    NotchNotification card;
    // An empty bundle (no monitor) is still looked up; when no icon comes back the card shows the
    // green video symbol.
    if (const std::optional<QImage> image = AppLookup::shared().appIconAndName(bundle).icon)
        card.icon = NotchNotification::Icon::image(*image);
    else
        card.icon = NotchNotification::Icon::symbol(QStringLiteral("video.fill"), CardStyle::acceptGreen());
    return card;
}

QString MeetingCardModel::timeText() const
{
    const MeetingAppMonitor *followed = monitor();
    if (!followed || !followed->followedMeeting())
        return {};
    // Counted from the meeting's start to m_time, so the text advances only when setTime runs or
    // the monitor signals.
    const QString elapsed = MeetingCardRules::elapsedText(followed->followedMeeting()->since, Date(m_time));
    return discord() ? MeetingCardRules::discordTimeLine(followed->serviceName(), elapsed) : elapsed;
}

QVariantList MeetingCardModel::buttons() const
{
    const MeetingAppMonitor *followed = monitor();
    const std::optional<bool> none;
    // Without a monitor all three states are unknown and show as inactive standard buttons; the
    // Discord table adds deafen and hang-up.
    const QList<MeetingCardRules::Button> table = !followed ? MeetingCardRules::standardButtons(none, none, none)
        : discord() ? MeetingCardRules::discordButtons(followed->micMuted(), followed->deafened(), followed->cameraOn(),
                                                       followed->sharing())
                    : MeetingCardRules::standardButtons(followed->micMuted(), followed->cameraOn(), followed->sharing());
    QVariantList list;
    for (const MeetingCardRules::Button &button : table) {
        // control goes out as an int, the same form press takes back.
        list.append(QVariantMap{{QStringLiteral("control"), int(button.control)},
                                {QStringLiteral("symbol"), button.symbol},
                                {QStringLiteral("active"), button.active},
                                {QStringLiteral("activeColor"), button.activeColor}});
    }
    return list;
}

void MeetingCardModel::press(int control)
{
    // Ints outside the mic to hangup range are ignored before any tap or toggle.
    if (control < int(MeetingControl::mic) || control > int(MeetingControl::hangup))
        return;
    // The tap is on when the setting has never been written.
    if (Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true)) {
        // The system feedback is created once, on the first press that plays a tap, and then kept
        // until exit.
        static const std::unique_ptr<HapticFeedback> system = HapticFeedback::create();
        HapticFeedback *haptics = meetingCardHaptics() ? meetingCardHaptics() : system.get();
        haptics->perform(HapticFeedback::Pattern::generic);
    }
    // The tap plays even with no monitor; only the toggle needs one.
    if (MeetingAppMonitor *followed = monitor())
        followed->toggle(MeetingControl(control));
}
