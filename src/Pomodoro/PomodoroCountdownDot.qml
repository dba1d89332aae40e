import QtQuick
import Quillanthor

// The countdown card of the last ten seconds: the seconds left inside a shrinking ring, each new
// second with a beat; at the end a tomato pops up, squashes and bursts into drops. Everything is a
// function of the frame time.
Item {
    id: root
    objectName: "pomodoroCountdownDot"

    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property PomodoroTimer timer: PomodoroShared.timer
    readonly property real t: root.render ? root.render.time : 0
    readonly property real secondsLeft: timer ? timer.remainingAt(t) : 0
    readonly property var beat: PomodoroStyle.countdown(secondsLeft)
    // Seconds since the session ran out; negative while it has not.
    readonly property real since: secondsLeft <= 0 && timer && timer.finishedAt > 0 ? t - timer.finishedAt : -1
    readonly property real u: since - 0.55
    readonly property var popShape: PomodoroStyle.pop(since)
    readonly property var squashShape: PomodoroStyle.squash(u)

    Item {
        id: ring
        width: 40
        height: 40
        anchors.centerIn: parent

        SpinnerArcItem {
            objectName: "countdownRing"
            anchors.fill: parent
            lineWidth: 3.5
            color: PomodoroStyle.red
            trackColor: Qt.rgba(1, 1, 1, 0.14)
            // The arc keeps the fraction left, receding clockwise towards the top.
            startDegrees: -90 + 360 * (1 - root.beat.fraction)
            length: root.beat.fraction
        }
        NumericText {
            objectName: "countdownNumber"
            visible: root.since < 0
            anchors.centerIn: parent
            roll: PomodoroStyle.countdownRoll(root.secondsLeft)
            font.family: CardStyle.fontFamily
            font.pixelSize: 19
            font.weight: Font.Bold
            color: PomodoroStyle.red
            scale: root.beat.scale
        }
        TomatoIcon {
            objectName: "countdownPop"
            visible: root.since >= 0 && root.since < 0.55
            size: 26
            anchors.centerIn: parent
            transform: [
                Scale { origin.x: 13; origin.y: 26; xScale: root.popShape.scale; yScale: root.popShape.scale },
                Rotation { origin.x: 13; origin.y: 26; angle: root.popShape.rotation }
            ]
        }
        Item {
            objectName: "countdownBurst"
            visible: root.since >= 0.55
            width: 26
            height: 26
            anchors.centerIn: parent

            TomatoIcon {
                size: 26
                transform: Scale { origin.x: 13; origin.y: 26; xScale: root.squashShape.sx; yScale: root.squashShape.sy }
            }
            Repeater {
                model: PomodoroStyle.burstDropCount()
                Rectangle {
                    required property int index
                    readonly property var drop: PomodoroStyle.burstDrop(index, root.u) // qmllint disable
                    width: drop.diameter
                    height: drop.diameter
                    radius: width / 2
                    x: 13 - width / 2 + drop.dx
                    y: 26 - height + drop.dy
                    color: PomodoroStyle.red
                    opacity: drop.opacity
                }
            }
        }
    }
}
