import QtQuick
import Quillanthor

// The confirmation after an AirDrop, a move or a copy: a green check on a soft disc beside
// "Vassoio", the title and the detail.
Item {
    id: root
    objectName: "traySentView"

    property string title
    property string detail
    property bool appeared: false

    // The check springs in a moment after the view shows.
    SequentialAnimation {
        running: true
        PauseAnimation { duration: 100 }
        PropertyAction { target: root; property: "appeared"; value: true }
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Item {
            width: 52
            height: 52
            anchors.verticalCenter: parent.verticalCenter
            scale: root.appeared ? 1 : 0.7
            opacity: root.appeared ? 1 : 0
            transform: Translate { y: root.appeared ? 0 : -6 }
            Behavior on scale { SpringAnimation { spring: 2.5; damping: 0.3 } }
            Behavior on opacity { NumberAnimation { duration: 250 } }
            PastelCircle { color: CardStyle.acceptGreen; diameter: 52; ring: 0.45 }
            SymbolIconItem {
                anchors.centerIn: parent
                name: "checkmark"
                pointSize: 21
                color: CardStyle.acceptGreen
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            CardEyebrow { text: qsTr("Vassoio") }
            Text {
                objectName: "traySentTitle"
                text: root.title
                font.family: CardStyle.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: "white"
                maximumLineCount: 1
            }
            Text {
                objectName: "traySentDetail"
                text: root.detail
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.65)
                maximumLineCount: 1
            }
        }
    }
}
