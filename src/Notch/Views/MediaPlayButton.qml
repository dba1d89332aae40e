import QtQuick
import Quillanthor

// Play/pause: a white rounded rectangle with a black symbol that fills with `hoverFill` (white
// symbol) under the pointer, letting go of the hover 0.09 s after the pointer left.
Item {
    id: root
    objectName: "mediaPlayButton"

    property bool isPlaying: false
    property color hoverFill: Qt.rgba(0.12, 0.73, 0.33, 1)
    // Called on a press.
    property var action: function () {}
    readonly property bool hovering: hover.hovering

    Accessible.role: Accessible.Button
    Accessible.name: isPlaying ? qsTr("Pausa") : qsTr("Riproduci")
    Accessible.onPressAction: CardStyle.press(root.action)

    implicitWidth: 52
    implicitHeight: 42

    HoverLeaveDelay {
        id: hover
        inside: mouse.containsMouse
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.hovering ? root.hoverFill : Qt.rgba(1, 1, 1, 0.92)
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }
    MediaGlyphItem {
        objectName: "mediaPlaySymbol"
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: root.isPlaying ? 0 : 1
        width: 24
        height: 24
        pointSize: 17
        name: root.isPlaying ? "pause.fill" : "play.fill"
        color: root.hovering ? "white" : "black"
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: CardStyle.press(root.action)
    }
}
