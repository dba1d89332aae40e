import QtQuick
import QtQuick.Controls

// The round 30-point control of a missed row: a white glyph on a faint disc that brightens under
// the pointer; the disc is the hit area. Holds its glyph as children.
Item {
    id: root

    property string help
    // A click on the disc.
    signal activated()
    readonly property bool hovering: mouse.containsMouse && inCircle(mouse.mouseX, mouse.mouseY)
    default property alias glyph: glyphHolder.data

    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.onPressAction: root.activated()

    function inCircle(x, y) {
        const r = width / 2, dx = x - r, dy = y - height / 2
        return dx * dx + dy * dy <= r * r
    }

    width: 30
    height: 30

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.hovering ? 0.18 : 0.08)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }
    Item {
        id: glyphHolder
        anchors.centerIn: parent
        width: 10
        height: 10
        opacity: root.hovering ? 1 : 0.75
        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: (mouse) => { mouse.accepted = root.inCircle(mouse.x, mouse.y) }
        onClicked: root.activated()
    }
    ToolTip.visible: root.hovering && root.help.length > 0
    ToolTip.delay: 600
    ToolTip.text: root.help
}
