import QtQuick
import Quillanthor

// The running card: the time left inside a ring that recedes clockwise, what the timer is doing,
// pause or resume, and stop; with the card's `pomodoroDone` the completed session with its
// squashed tomato and "Ricomincia". While a stop plays out the farewell replaces the tomato.
Item {
    id: root
    objectName: "pomodoroCard"

    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property PomodoroTimer timer: PomodoroShared.timer
    readonly property bool done: PomodoroStyle.isDone(root.card)
    readonly property real t: root.render ? root.render.time : 0
    readonly property real secondsLeft: timer ? timer.remainingAt(t) : 0
    readonly property real progress: done ? 1 : (timer ? timer.progressAt(t) : 0)
    // The glyph pops on the badge's spring when the timer pauses or resumes.
    readonly property var pop: PomodoroStyle.glyphPop(timer && timer.pauseChangedAt > 0 ? t - timer.pauseChangedAt : 1e9)
    readonly property string leavingGlyph: pop.leave > 0.001
                                           ? (look.glyph === "pause" ? "tomato" : (look.glyph === "tomato" ? "pause" : ""))
                                           : ""
    readonly property var look: PomodoroStyle.cardLook(done, timer ? timer.paused : false,
                                                       timer ? timer.farewell : "", timer ? timer.duration : 1500)

    Column {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        Row {
            spacing: 12
            height: 44

            Item {
                id: badge
                objectName: "pomodoroBadge"
                width: 44
                height: 44

                PastelCircle {
                    anchors.centerIn: parent
                    color: PomodoroStyle.red
                    diameter: 36
                    ring: 0.45
                }
                SpinnerArcItem {
                    objectName: "pomodoroRing"
                    visible: root.look.showRing
                    anchors.fill: parent
                    lineWidth: 3
                    color: PomodoroStyle.red
                    trackColor: Qt.rgba(PomodoroStyle.red.r, PomodoroStyle.red.g, PomodoroStyle.red.b, 0.18)
                    startDegrees: -90 + 360 * root.progress
                    length: 1 - root.progress
                    opacity: root.look.ringOpacity
                    Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
                }
                PomodoroFarewellView {
                    objectName: "pomodoroFarewell"
                    visible: root.look.glyph === "farewell"
                    anchors.centerIn: parent
                    farewell: root.timer ? root.timer.farewell : ""
                    began: root.timer ? root.timer.farewellAt : 0
                    now: root.t
                }
                SquashedTomato {
                    visible: root.look.glyph === "squashed"
                    anchors.centerIn: parent
                }
                // The catalogue has no "pause.fill": the media card's drawn glyph of that shape.
                MediaGlyphItem {
                    objectName: "pomodoroPauseGlyph"
                    readonly property real shown: root.look.glyph === "pause" ? root.pop.appear : root.pop.leave
                    visible: root.look.glyph === "pause" || root.leavingGlyph === "pause"
                    scale: shown
                    opacity: Math.min(1, shown)
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "pause.fill"
                    pointSize: 14
                    color: PomodoroStyle.red
                }
                TomatoIcon {
                    objectName: "pomodoroTomato"
                    readonly property real shown: root.look.glyph === "tomato" ? root.pop.appear : root.pop.leave
                    visible: root.look.glyph === "tomato" || root.leavingGlyph === "tomato"
                    scale: shown
                    opacity: Math.min(1, shown)
                    anchors.centerIn: parent
                    size: 19
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 44 - 12
                spacing: 1

                CardEyebrow {
                    text: root.done ? qsTr("Pomodoro") : root.look.stateWord
                }
                NumericText {
                    objectName: "pomodoroTime"
                    visible: !root.done
                    roll: PomodoroStyle.timeRoll(root.secondsLeft, root.timer ? root.timer.phase === "running" : false,
                                                 root.timer ? root.timer.duration : 0)
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, root.look.timeDimmed ? 0.6 : 1)
                }
                Text {
                    objectName: "pomodoroDoneTitle"
                    visible: root.done
                    text: root.look.stateWord
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    objectName: "pomodoroDoneSubtitle"
                    visible: root.done
                    width: parent.width
                    text: root.look.subtitle
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 12
                    color: Qt.rgba(1, 1, 1, 0.6)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }

        WideCardButton {
            objectName: "pomodoroButton"
            width: content.width
            height: 40
            title: root.look.buttonTitle
            symbol: root.look.buttonSymbol
            hoverFill: PomodoroStyle.red
            disabled: root.look.buttonDisabled
            action: function () {
                if (root.done)
                    root.timer.restart()
                else
                    root.timer.togglePause()
            }
        }
    }

    CardCloseButton {
        objectName: "pomodoroClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 11
        anchors.rightMargin: 13
        help: root.look.closeHelp
        action: function () { root.timer.stop() }
    }
}
