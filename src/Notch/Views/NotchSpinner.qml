import QtQuick
import Quillanthor

// The arc spinner: a track ring and an arc that starts from the top, turns once every `period`
// seconds (phase from the clock) and is `sweep(t)` of the circle long, t the seconds since the
// spinner was created.
Item {
    id: root

    property real size: 30
    property real lineWidth: 3
    property color color: "white"
    // Transparent: no track.
    property color track: "transparent"
    property real period: 1.1
    // Seconds since start → fraction of the circle.
    property var sweep: function (t) { return 0.25 }
    // Frames tick on their own; a renderer that draws one frame turns this off.
    property bool live: true

    readonly property real start: FrameClock.now()
    property real now: FrameClock.now()

    width: size
    height: size

    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("Caricamento")

    SpinnerArcItem {
        objectName: "spinnerArc"
        anchors.fill: parent
        lineWidth: root.lineWidth
        color: root.color
        trackColor: root.track
        startDegrees: -90 + 360 * ((root.now % root.period) / root.period)
        length: root.sweep(root.now - root.start) // qmllint disable
    }
    FrameAnimation {
        running: root.live && root.visible
        onTriggered: root.now = FrameClock.now()
    }
}
