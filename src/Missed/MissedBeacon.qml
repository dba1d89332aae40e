import QtQuick
import Qt5Compat.GraphicalEffects
import Quillanthor

// The soft red glow on the notch's lower edge while the missed pill is on show: a wide halo and
// a thin core, breathing on the shared wave. Its fade in and out (0.4 s with `active`) comes in
// as `shown`, a function of the frame time (MissedMotion.beaconShown), so one frame drawn at a
// given time shows it as the running notch does. Draws nothing when "missedBeaconEnabled" is off
// or before the notch is known.
Item {
    id: root
    objectName: "missedBeacon"

    // The notch's rectangle in the panel's coordinates.
    property rect notch
    // The pill card is on show.
    property bool active: false
    // How far the glow has faded in, 0 … 1.
    property real shown: active ? 1 : 0
    property bool reduceMotion: MissedViewRules.systemReduce
    // Frame time, seconds since the reference date.
    property real time: 0

    readonly property bool drawn: MissedViewRules.beaconDrawn(notch.width)

    visible: drawn && shown > 0
    opacity: shown

    // The breath's own timeline, since the notch draws no frames while the pill simply stands
    // on show; none while the beacon draws nothing.
    MissedTimeline {
        id: timeline
        objectName: "missedBeaconTimeline"
        frameTime: root.time
        running: root.drawn && root.active && !root.reduceMotion
        ticksWhenStill: root.drawn
        waveStep: MissedViewRules.visibleWaveStep()
    }

    Item {
        id: glow
        objectName: "beaconGlow"
        x: root.notch.x + root.notch.width / 2 - width / 2
        y: root.notch.y + root.notch.height - height / 2
        width: root.notch.width * 0.62 + 40
        height: 7 + 40
        opacity: MissedViewRules.beaconPulse(root.reduceMotion || !root.active, timeline.time)

        Rectangle {
            id: halo
            objectName: "beaconHalo"
            anchors.centerIn: parent
            width: root.notch.width * 0.62
            height: 7
            radius: height / 2
            color: MissedViewRules.accentRed
            opacity: 0.55
            visible: false
        }
        FastBlur {
            anchors.fill: halo
            anchors.margins: -18
            source: ShaderEffectSource { sourceItem: halo; sourceRect: Qt.rect(-18, -18, halo.width + 36, halo.height + 36) }
            radius: 18
            opacity: 0.55
            // The halo never changes while it breathes (the wave moves the opacity above), so
            // its blur is worked out once rather than in every frame.
            cached: true
        }
        Rectangle {
            id: core
            objectName: "beaconCore"
            anchors.centerIn: parent
            width: root.notch.width * 0.34
            height: 2.5
            radius: height / 2
            color: MissedViewRules.accentRed
            visible: false
        }
        FastBlur {
            anchors.fill: core
            anchors.margins: -6
            source: ShaderEffectSource { sourceItem: core; sourceRect: Qt.rect(-6, -6, core.width + 12, core.height + 12) }
            radius: 5
            cached: true
        }
    }
}
