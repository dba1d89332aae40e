import QtQuick
import QtQuick.Controls
import Quillanthor

// The small round trash button of an item in the row: takes the file out of the tray (the file
// stays where it is). The symbol bounces on every hover change.
Item {
    id: root
    objectName: "trayTrashButton"

    property var action: function () {}
    property var hoverAction: function (hovering) {}
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Togli dal vassoio (il file resta dov'è)")
    Accessible.onPressAction: root.action() // qmllint disable

    width: 24
    height: 24
    scale: hovering ? 1.04 : 1
    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }

    TrayGlassCircle { anchors.fill: parent }
    SymbolIconItem {
        id: symbol
        anchors.centerIn: parent
        name: "trash"
        pointSize: 10
        color: "white"
        SequentialAnimation on scale {
            id: bounce
            running: false
            NumberAnimation { to: 1.25; duration: 110; easing.type: Easing.OutQuad }
            NumberAnimation { to: 1; duration: 220; easing.type: Easing.OutBack }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: {
            bounce.restart()
            root.hoverAction(containsMouse) // qmllint disable
        }
        onClicked: root.action() // qmllint disable
    }
    ToolTip.visible: hovering
    ToolTip.delay: 600
    ToolTip.text: qsTr("Togli dal vassoio (il file resta dov'è)")
}
