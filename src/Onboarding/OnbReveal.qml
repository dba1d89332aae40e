import QtQuick
import Quillanthor

// Shows its content `delay` seconds after it appeared, rising 14 pt into place as it fades in
// (a spring of 0.6 s, damping 0.8). Follows the onboarding clock, so any moment can be drawn.
Item {
    id: root

    property real delay: 0
    default property alias content: holder.data
    property real appeared: OnboardingTicker.uptime
    readonly property real progress: Math.max(0, Math.min(1,
        OnboardingTicker.spring(0.6, 0.8, OnboardingTicker.uptime - appeared - delay)))

    Component.onCompleted: appeared = OnboardingTicker.uptime
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.progress
        y: 14 * (1 - root.progress)
    }
}
