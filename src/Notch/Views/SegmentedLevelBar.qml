import QtQuick
import Quillanthor

// A row of small capsules showing a level: a faint track, the lit ones coloured along a
// shimmering gradient with a warm edge and a soft glow. Fills the width and height it is given.
Item {
    id: bar
    objectName: "segmentedLevelBar"

    property real level: 0
    // Only the track (a muted volume).
    property bool dimmed: false
    // The frame time in seconds.
    property real time: 0
    // The brightness colours instead of the volume palette.
    property bool light: false
    property int segments: 26

    SegmentedLevelMeter {
        objectName: "segmentedLevelMeter"
        anchors.fill: parent
        anchors.margins: -glowMargin
        level: bar.level
        dimmed: bar.dimmed
        time: bar.time
        light: bar.light
        segments: bar.segments
    }
}
