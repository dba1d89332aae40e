import QtQuick
import QtQuick.Controls
import Quillanthor

// Brings the playing browser tab forward: an arrow on a faint circle, "Apri video" as its tip.
Item {
    id: root
    objectName: "openVideoButton"

    // Called on a press.
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Apri video")
    Accessible.onPressAction: CardStyle.press(root.action)

    implicitWidth: 28
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    MediaGlyphItem {
        anchors.fill: parent
        pointSize: 11
        name: "arrow.up.right"
        color: Qt.rgba(1, 1, 1, root.hovering ? 0.95 : 0.7)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: CardStyle.press(root.action)
    }
    ToolTip.visible: root.hovering
    ToolTip.delay: 600
    ToolTip.text: qsTr("Apri video")
}
