import QtQuick
import QtQuick.Layouts
import Quillanthor

// The live card of a running online meeting: the meeting application's icon, the service, "In
// riunione" and how long the call has lasted, with round buttons for the application's
// microphone, camera and screen share (Discord: also deafen and hang up, in a row of their own).
Item {
    id: root
    objectName: "meetingCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    MeetingCardModel {
        id: meeting
        time: root.render ? root.render.time : 0
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 14
        spacing: 12

        NotificationIcon {
            objectName: "meetingIcon"
            Layout.preferredWidth: meeting.iconSize
            Layout.preferredHeight: meeting.iconSize
            Layout.alignment: Qt.AlignVCenter
            card: meeting.iconCard
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            CardEyebrow {
                objectName: "meetingEyebrow"
                visible: !meeting.discord
                Layout.fillWidth: true
                text: meeting.eyebrow
            }
            Text {
                objectName: "meetingTitle"
                Layout.fillWidth: true
                text: meeting.title
                font.family: CardStyle.fontFamily
                font.pixelSize: meeting.titlePointSize
                font.weight: Font.DemiBold
                color: "white"
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: CardStyle.declineRed
                }
                Text {
                    objectName: "meetingTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: meeting.timeText
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.6)
                    maximumLineCount: 1
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                }
            }
        }

        RowLayout {
            objectName: "meetingButtons"
            Layout.alignment: Qt.AlignVCenter
            spacing: meeting.discord ? 6 : 12
            Repeater {
                model: meeting.buttons
                MeetingButton {
                    required property var modelData
                    objectName: "meetingButton" + modelData.control
                    Layout.leftMargin: meeting.discord && modelData.control === 4 ? 6 : 0 // qmllint disable
                    symbol: modelData.symbol
                    active: modelData.active
                    activeColor: modelData.activeColor
                    diameter: meeting.diameter // qmllint disable
                    onActivated: meeting.press(modelData.control) // qmllint disable
                    // By control: microphone, camera, share, sound, hang-up; the camera's name says what a press does.
                    accessibleName: [qsTr("Silenzia microfono"),
                                     modelData.symbol === "video.fill" ? qsTr("Disattiva videocamera") : qsTr("Attiva videocamera"),
                                     qsTr("Condividi lo schermo"), qsTr("Disattiva l'audio"),
                                     qsTr("Abbandona la chiamata")][modelData.control] || ""
                    toggles: modelData.control === 0 || modelData.control === 2 || modelData.control === 3
                }
            }
        }
    }
}
