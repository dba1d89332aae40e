import QtQuick
import Quillanthor

// The empty tray's invitation: a soft disc with the tray symbol and "Rilascia qui".
Column {
    id: root
    objectName: "emptyTraySlot"

    property bool targeted: false

    spacing: 6
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 46
        height: 46
        PastelCircle {
            color: TrayCardSource.ink
            diameter: 46
            ring: root.targeted ? 0.75 : 0.45
            Behavior on ring { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
        }
        SymbolIconItem {
            anchors.centerIn: parent
            name: "tray.and.arrow.down"
            pointSize: 19
            color: TrayCardSource.ink
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Rilascia qui")
        font.family: CardStyle.fontFamily
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, root.targeted ? 0.7 : 0.55)
        Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.OutQuad } }
    }
}
