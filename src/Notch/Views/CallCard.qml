import QtQuick
import Quillanthor

// An incoming call: the application's icon pulsing in green ripples, the application's name and
// the caller, and two round buttons that decline or answer through the call actions.
Item {
    id: root
    objectName: "callCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CallCardLayout layout

    readonly property real phase: root.layout.phase(root.render ? root.render.time : 0)

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 14
        spacing: 12

        Item {
            id: avatar
            objectName: "callAvatar"
            width: 46
            height: 46
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                objectName: "callGlow"
                anchors.centerIn: parent
                width: 44
                height: 44
                radius: 22
                color: CardStyle.acceptGreen
                opacity: root.layout.glowOpacity(root.phase)
            }
            Repeater {
                model: 2
                Rectangle {
                    required property int index
                    objectName: "callRing" + index
                    readonly property real side: root.layout.ringSize(index, root.phase) // qmllint disable
                    anchors.centerIn: parent
                    width: side
                    height: side
                    radius: side / 2
                    color: "transparent"
                    border.width: 5
                    border.color: CardStyle.acceptGreen
                    opacity: root.layout.ringOpacity(index, root.phase) // qmllint disable
                }
            }
            NotificationIcon {
                anchors.centerIn: parent
                width: 42
                height: 42
                card: root.card
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - avatar.width - 2 * 42 - 3 * parent.spacing
            spacing: 2

            CardEyebrow {
                width: parent.width
                text: root.card.appName
            }
            Text {
                objectName: "callCaller"
                width: parent.width
                text: root.card.title
                color: "white"
                font.family: CardStyle.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                spacing: 4
                opacity: 0.6
                SymbolIconItem {
                    objectName: "callDetailSymbol"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    pointSize: 9
                    name: root.layout.detailSymbol
                    color: "white"
                }
                Text {
                    objectName: "callDetail"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.card.body
                    visible: text.length > 0
                    color: "white"
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 11
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }

        CallButton {
            objectName: "callDecline"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "phone.down.fill"
            accessibleName: qsTr("Rifiuta")
            color: CardStyle.declineRed
            action: () => root.layout.decline()
        }
        CallButton {
            objectName: "callAnswer"
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.layout.answerSymbol
            accessibleName: qsTr("Rispondi")
            color: CardStyle.acceptGreen
            action: () => root.layout.accept()
            breathing: root.layout.answerScale(root.render ? root.render.time : 0)
        }
    }
}
