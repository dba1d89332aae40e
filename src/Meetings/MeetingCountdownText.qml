import QtQuick
import Quillanthor

// "Inizia tra 0:45", "Inizia tra 3 min", then "È iniziata" in mint: the meeting-soon card's
// countdown, counted up to whole seconds at the frame time, its changed digits rolling.
NumericText {
    id: countdown
    objectName: "meetingCountdownText"

    // The meeting's start and the frame time (seconds since 2001); the card's by default.
    property real start: host.meetingStart
    property real now: host.time
    readonly property bool started: MeetingViewRules.started(start, now)

    roll: MeetingViewRules.countdownRoll(start, now)
    font.family: CardStyle.fontFamily
    font.pixelSize: 12
    color: started ? MeetingViewRules.mint : Qt.rgba(1, 1, 1, 0.72)

    MeetingViewHost {
        id: host
        view: countdown
    }
}
