import QtQuick
import Quillanthor

// The small "Rispondi" pill of a chat card's text block. One press calls `action` once; by
// default the card's reply starts (through ReplyViewHost). It plays no haptic of its own.
Item {
    id: chip
    objectName: "replyChipView"

    // Called on a press.
    property var action: function () { host.start() }
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Rispondi")
    Accessible.onPressAction: chip.action() // qmllint disable
    readonly property color foreground: hovering ? "white" : "black"

    implicitWidth: content.implicitWidth + 18
    implicitHeight: 20

    ReplyViewHost {
        id: host
        view: chip
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        // The tray's rim grey under the pointer.
        color: chip.hovering ? Qt.rgba(0.22, 0.22, 0.22, 1) : "white"
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        MessagingGlyphItem {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "arrowshape.turn.up.left.fill"
            pointSize: 9
            color: chip.foreground
        }
        Text {
            objectName: "replyChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Rispondi")
            font.family: CardStyle.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: chip.foreground
            Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.action() // qmllint disable
    }
}
