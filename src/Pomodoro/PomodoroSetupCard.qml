import QtQuick
import Quillanthor

// The setup card: the length of the next focus session is chosen on the dial, by scrolling over
// the card or with a preset chip (which starts at once); "Avvia" starts a session of the draft.
// The card holds nothing of its own: the minutes are the shared timer's draft.
Item {
    id: root
    objectName: "pomodoroSetupCard"

    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property PomodoroTimer timer: PomodoroShared.timer

    Column {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 15

        Row {
            spacing: 12
            height: 44

            Item {
                width: 44
                height: 44
                PastelCircle {
                    anchors.centerIn: parent
                    color: PomodoroStyle.red
                    diameter: 36
                    ring: 0.45
                }
                TomatoIcon {
                    anchors.centerIn: parent
                    size: 19
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 3
                    border.color: Qt.rgba(PomodoroStyle.red.r, PomodoroStyle.red.g, PomodoroStyle.red.b, 0.18)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                CardEyebrow {
                    text: qsTr("Pomodoro")
                }
                Row {
                    spacing: 4
                    Text {
                        id: minutesText
                        objectName: "setupMinutes"
                        text: root.timer ? String(root.timer.draftMinutes) : "25"
                        font.family: CardStyle.fontFamily
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                    Text {
                        anchors.baseline: minutesText.baseline
                        text: qsTr("min")
                        font.family: CardStyle.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }
        }

        PomodoroDial {
            objectName: "pomodoroDial"
            width: content.width
            height: 46
            timer: root.timer
            time: root.render ? root.render.time : 0
        }

        Row {
            spacing: 6
            Repeater {
                model: PomodoroStyle.presets
                PomodoroChip {
                    id: chip
                    required property int modelData
                    objectName: "pomodoroChip-" + chip.modelData
                    width: (content.width - 4 * 6) / 5 // qmllint disable
                    height: 30
                    minutes: chip.modelData
                    highlighted: root.timer !== null && chip.modelData === root.timer.draftMinutes // qmllint disable
                    action: function () { root.timer.start(chip.modelData) }
                }
            }
        }

        WideCardButton {
            objectName: "pomodoroStart"
            width: content.width
            height: 40
            title: qsTr("Avvia")
            symbol: "play.fill"
            hoverFill: PomodoroStyle.red
            action: function () { root.timer.start(root.timer.draftMinutes) }
        }
    }

    CardCloseButton {
        objectName: "pomodoroSetupClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 11
        anchors.rightMargin: 13
        help: qsTr("Chiudi")
        action: function () { root.timer.closeSetup() }
    }
}
