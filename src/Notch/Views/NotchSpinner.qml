import QtQuick
import Quillanthor

// The arc spinner: a track ring and an arc that starts from the top, turns once every `period`
// seconds (phase from the clock) and is `sweep(t)` of the circle long, t the seconds since the
// spinner was created. The defaults are the reply views' spinner.
Item {
    id: root

    property real size: 14
    property real lineWidth: 2
    property color color: "white"
    // The full circle behind the arc; unset: the arc's colour at 25 % opacity.
    property var track: undefined
    property real period: 0.9
    // Seconds since start → fraction of the circle.
    property var sweep: function (t) { return 0.3 }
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
        trackColor: root.track !== undefined ? root.track : Qt.rgba(root.color.r, root.color.g, root.color.b, 0.25)
        startDegrees: -90 + 360 * ((root.now % root.period) / root.period)
        length: root.sweep(root.now - root.start) // qmllint disable
    }
    // Redrawn with the display, at most 30 times a second.
    FrameAnimation {
        running: root.live && root.visible
        onTriggered: {
            const t = FrameClock.now()
            if (t - root.now >= 1 / 30 - 0.001)
                root.now = t
        }
    }
}
