import QtQuick
import Quillanthor

// The ring round the meeting-soon card's icon: a faint track and a green arc from the top,
// clockwise, that fills during the last minute before the start; once the meeting started, two
// green pulses grow out of it every 1.6 s (not under reduced motion). Driven by the frame time,
// so a picture at a given moment is exact. Takes no clicks.
Item {
    id: ring
    objectName: "meetingCountdownRing"

    // The meeting's start and the frame time (seconds since 2001); the card's by default.
    property real start: host.meetingStart
    property real now: host.time
    property real size: 44
    property color track: Qt.rgba(CardStyle.acceptGreen.r, CardStyle.acceptGreen.g, CardStyle.acceptGreen.b, 0.18)
    readonly property real progress: MeetingViewRules.ringProgress(start, now)
    readonly property bool pulsing: MeetingViewRules.showsPulses(start, now)

    width: size
    height: size
    enabled: false

    MeetingViewHost {
        id: host
        view: ring
    }

    Repeater {
        model: ring.pulsing ? 2 : 0
        // Each pulse softened by a blur of 0.8 pt.
        BlurredRing {
            required property int index
            objectName: "ringPulse"
            anchors.centerIn: parent
            width: ring.size - 2.5 // qmllint disable
            height: width
            lineWidth: 2
            strokeColor: CardStyle.acceptGreen
            scale: MeetingViewRules.pulseScale(ring.now, index) // qmllint disable
            opacity: MeetingViewRules.pulseOpacity(ring.now, index) // qmllint disable
        }
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        property real shown: ring.progress
        onShownChanged: requestPaint()
        onWidthChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (width - 2.5) / 2
            ctx.lineWidth = 2.5
            ctx.strokeStyle = ring.track
            ctx.lineCap = "butt"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            if (shown <= 0)
                return
            ctx.strokeStyle = CardStyle.acceptGreen
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * shown)
            ctx.stroke()
        }
    }
}
