import QtQuick
import Quillanthor

// The round symbol button of the ask views.
Item {
    id: root

    property string symbol
    property color color: Qt.rgba(1, 1, 1, 0.14)
    property real diameter: 40
    property string help
    signal activated
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: help
    Accessible.onPressAction: root.activated()

    implicitWidth: root.diameter
    implicitHeight: root.diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.color
    }
    SymbolIconItem {
        anchors.centerIn: parent
        width: root.diameter * 0.6
        height: root.diameter * 0.6
        pointSize: root.diameter > 34 ? 15 : 12
        name: root.symbol
        color: root.hovering ? Qt.lighter("white", 1.08) : "white"
        scale: root.hovering ? 1.03 : 1
        Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
}
