import QtQuick
import Qt5Compat.GraphicalEffects
import Quillanthor

// The red dot of the missed views, 8 × 8 with a red glow: breathing on the shared wave while it
// pulses (unless motion is reduced), on a timeline of its own, since the notch draws no frames
// while the pill simply stands on show; still and opaque otherwise, with no timeline.
Item {
    id: root

    // Breathe on the wave, or stand still.
    property bool pulses: true
    // The pointer is over the card: a stronger glow.
    property bool hovering: false
    // The system's reduce-motion option.
    property bool reduceMotion: MissedViewRules.systemReduce
    // Frame time, seconds since the reference date.
    property real time: 0

    implicitWidth: 8
    implicitHeight: 8

    MissedTimeline {
        id: timeline
        objectName: "missedDotTimeline"
        frameTime: root.time
        running: root.pulses && !root.reduceMotion
        ticksWhenStill: false
        waveStep: MissedViewRules.visibleWaveStep()
    }

    RectangularGlow {
        objectName: "missedDotGlow"
        anchors.fill: dot
        glowRadius: 3.5
        spread: 0.2
        cornerRadius: dot.radius + glowRadius
        color: MissedViewRules.accentRed
        // The glow's shape is fixed; only its opacity breathes, so its pixels are kept.
        cached: true
        opacity: MissedViewRules.dotGlow(root.pulses, root.hovering, root.reduceMotion, timeline.time)
        Behavior on opacity { enabled: !root.pulses; NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        id: dot
        objectName: "missedDot"
        anchors.centerIn: parent
        width: 8
        height: 8
        radius: 4
        color: MissedViewRules.accentRed
        opacity: MissedViewRules.dotFill(root.pulses, root.hovering, root.reduceMotion, timeline.time)
    }
}
