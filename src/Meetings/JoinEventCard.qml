import QtQuick
import QtQuick.Layouts
import Quillanthor

// The card of a notification that carries a meeting link: the application's icon (or a green
// disc with a camera), the application, the title, one line of the text and a wide "Partecipa"
// button; the close button dismisses it. The notification card shows it in place of its own
// layout for a join-event card.
Item {
    id: event
    objectName: "joinEventCard"

    readonly property notchNotification notification: host.card
    readonly property color green: CardStyle.acceptGreen

    MeetingViewHost {
        id: host
        view: event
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
            spacing: 12

            Item {
                objectName: "joinEventBadge"
                Layout.preferredWidth: 42
                Layout.preferredHeight: 42
                NotificationIconItem {
                    visible: host.hasAppImage
                    anchors.fill: parent
                    card: event.notification
                }
                Rectangle {
                    visible: !host.hasAppImage
                    anchors.fill: parent
                    radius: 21
                    border.width: 1
                    border.color: Qt.rgba(event.green.r, event.green.g, event.green.b, 0.45)
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(event.green.r, event.green.g, event.green.b, 0.30) }
                        GradientStop { position: 1; color: Qt.rgba(event.green.r, event.green.g, event.green.b, 0.14) }
                    }
                    MeetingGlyphItem {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: "video.fill"
                        color: MeetingViewRules.mint
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                CardEyebrow {
                    Layout.fillWidth: true
                    text: event.notification.appName
                }
                Text {
                    objectName: "joinEventTitle"
                    Layout.fillWidth: true
                    text: CardTextMasking.maskedTitle(event.notification.title)
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "white"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "joinEventBody"
                    Layout.fillWidth: true
                    text: CardTextMasking.maskedBody(event.notification.body)
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 12
                    color: Qt.rgba(1, 1, 1, 0.6)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            Item { Layout.minimumWidth: 36 }
        }

        MeetingEnterButton {
            Layout.fillWidth: true
            label: qsTr("Partecipa")
            action: function () { host.join() }
        }
    }

    CardCloseButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 11
        anchors.rightMargin: 13
        help: qsTr("Chiudi")
        action: function () { host.dismiss() }
    }
}
