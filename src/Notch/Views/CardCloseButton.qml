import QtQuick
import QtQuick.Controls
import Quillanthor

// The round close button every card shares: an "×" on a faint disc that brightens under the
// pointer. `action` runs after the light tap.
Item {
    id: root

    // Tooltip text.
    property string help
    // Called on a click.
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse && inCircle(mouse.mouseX, mouse.mouseY)
    // What a screen reader calls the button: its tooltip, else "Chiudi".
    property string accessibleName: help && help.length > 0 ? help : qsTr("Chiudi")

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: CardStyle.press(root.action)

    // The button's hit shape is its circle.
    function inCircle(x, y) {
        const r = width / 2, dx = x - r, dy = y - height / 2
        return dx * dx + dy * dy <= r * r
    }

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }

    // The "xmark" glyph: two bold strokes.
    Item {
        objectName: "closeGlyph"
        anchors.centerIn: parent
        width: 11
        height: 11
        opacity: root.hovering ? 0.9 : 0.65
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        Repeater {
            model: [45, -45]
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: 11
                height: 2
                radius: 1
                color: "white"
                rotation: modelData
                antialiasing: true
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: (mouse) => { mouse.accepted = root.inCircle(mouse.x, mouse.y) }
        onClicked: {
            CardStyle.press(root.action)
        }
    }

    ToolTip.visible: hovering && help.length > 0
    ToolTip.delay: 700
    ToolTip.text: help
}
