import QtQuick
import Quillanthor

// A ring of capsules round the HUD badge showing a level, segment 0 at twelve o'clock and the
// rest counter-clockwise. Sized from the smaller side of the frame it is given.
Item {
    id: ringView
    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true
    objectName: "segmentedLevelRing"

    property int kind: 0
    property real level: 0
    // Only the track and the badge.
    property bool muted: false
    property real time: 0
    property int segments: 32
    readonly property real side: Math.min(width, height)

    SegmentedLevelMeter {
        objectName: "segmentedLevelMeter"
        anchors.centerIn: parent
        width: ringView.side + 2 * glowMargin
        height: ringView.side + 2 * glowMargin
        ring: true
        level: ringView.level
        dimmed: ringView.muted
        time: ringView.time
        light: HUDStyle.lightMeter(ringView.kind)
        segments: ringView.segments
    }
    HUDBadge {
        anchors.centerIn: parent
        kind: ringView.kind
        level: ringView.level
        muted: ringView.muted
        diameter: 0.44 * ringView.side
        iconSize: 20
        animated: ringView.animated
    }
}
