import QtQuick
import QtQuick.Layouts
import Quillanthor

// The card that announces an online meeting about to start: the meeting application's icon (or
// the camera drawing) inside the countdown ring, the service, the title, the live countdown and
// a wide "Entra" button; the close button dismisses it. The notification card shows it in place
// of its own layout for a card with a meeting start and a join link.
Item {
    id: soon
    objectName: "meetingSoonCard"

    readonly property notchNotification notification: host.card
    readonly property real start: host.meetingStart
    readonly property color green: CardStyle.acceptGreen

    MeetingViewHost {
        id: host
        view: soon
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 12

            Item {
                objectName: "meetingSoonBadge"
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Rectangle {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    radius: 18
                    border.width: 1
                    border.color: Qt.rgba(soon.green.r, soon.green.g, soon.green.b, 0.45)
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(soon.green.r, soon.green.g, soon.green.b, 0.30) }
                        GradientStop { position: 1; color: Qt.rgba(soon.green.r, soon.green.g, soon.green.b, 0.14) }
                    }
                }
                NotificationIconItem {
                    objectName: "meetingSoonAppIcon"
                    visible: host.hasAppImage
                    anchors.centerIn: parent
                    width: 23
                    height: 23
                    card: soon.notification
                }
                LucideVideoIcon {
                    objectName: "meetingSoonCamera"
                    visible: !host.hasAppImage
                    anchors.centerIn: parent
                    size: 21
                    color: MeetingViewRules.mint
                    start: soon.start
                }
                MeetingCountdownRing {
                    anchors.centerIn: parent
                    size: 44
                    start: soon.start
                    now: host.time
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                CardEyebrow {
                    objectName: "meetingSoonEyebrow"
                    Layout.fillWidth: true
                    text: soon.notification.appName
                }
                Text {
                    objectName: "meetingSoonTitle"
                    Layout.fillWidth: true
                    text: CardTextMasking.maskedTitle(soon.notification.title)
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "white"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                MeetingCountdownText {
                    Layout.fillWidth: true
                    start: soon.start
                    now: host.time
                }
            }
            Item { Layout.minimumWidth: 8 }
        }

        MeetingEnterButton {
            Layout.fillWidth: true
            label: qsTr("Entra")
            action: function () { host.join() }
        }
    }

    CardCloseButton {
        objectName: "meetingSoonClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 11
        anchors.rightMargin: 13
        help: qsTr("Chiudi")
        action: function () { host.dismiss() }
    }
}
