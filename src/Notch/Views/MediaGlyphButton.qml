import QtQuick
import Quillanthor

// A round glyph button (previous, next): the symbol white at 92 % on a clear circle that turns
// white at 20 % under the pointer.
Item {
    id: root

    property string symbol
    // Called on a press.
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse
    property string accessibleName: ""

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: CardStyle.press(root.action)

    implicitWidth: 26
    implicitHeight: 26

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.hovering ? 0.2 : 0)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    MediaGlyphItem {
        anchors.fill: parent
        pointSize: 16
        name: root.symbol
        color: Qt.rgba(1, 1, 1, root.hovering ? 1 : 0.92)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: CardStyle.press(root.action)
    }
}
