import QtQuick
import Quillanthor

// The video camera the meeting cards show: body and lens stroked in one colour; from 1.1 s after
// it appears the lens gives a short swell once a second while the meeting's start is at most ten
// seconds away (or past), else once every three seconds. Still under reduced motion.
Item {
    id: root

    property color color: "white"
    // Side of the square icon, in points.
    property real size: 24
    // The meeting's start (seconds since the reference date), or NaN when there is none.
    property real start: NaN
    property real appeared: FrameClock.now()
    property real now: appeared
    readonly property real pulse: lens.videoLensPulse(now, appeared, start, FrameClock.motionReduced())

    width: size
    height: size

    FrameAnimation {
        running: root.visible && !FrameClock.motionReduced()
        onTriggered: {
            const t = FrameClock.now()
            if (t - root.now >= 1 / 30)
                root.now = t
        }
    }

    LineIconItem {
        anchors.fill: parent
        shape: LineIconItem.VideoBody
        color: root.color
        lineWidth: root.size / 12
    }
    LineIconItem {
        id: lens
        anchors.fill: parent
        shape: LineIconItem.VideoLens
        color: root.color
        lineWidth: root.size / 12
        transform: Scale {
            origin.x: lens.width * 19 / 24
            origin.y: lens.height / 2
            xScale: root.pulse
            yScale: root.pulse
        }
    }

    Component.onCompleted: {
        appeared = FrameClock.now()
        now = appeared
    }
}
