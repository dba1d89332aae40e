import QtQuick
import Quillanthor

// The smiling-face chip before the reply chip, offered while the card can be answered with a
// reaction. One press calls `action` once; by default the card's reply turns to reactions.
Item {
    id: chip
    objectName: "reactChipView"

    // Called on a press.
    property var action: function () { host.startReactions() }
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Reagisci")
    Accessible.onPressAction: chip.action() // qmllint disable

    implicitWidth: 26
    implicitHeight: 20

    ReplyViewHost {
        id: host
        view: chip
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, chip.hovering ? 0.26 : 0.16)
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    MessagingGlyphItem {
        anchors.centerIn: parent
        width: 14
        height: 14
        name: "face.smiling"
        pointSize: 11
        weight: 0.1
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.action() // qmllint disable
    }
}
