import QtQuick
import Quillanthor

// A 42 pt round button of the call card: a white symbol on a coloured disc, a little brighter
// and larger while the pointer is over it.
Item {
    id: root

    property string symbol
    property color color
    property var action
    // An outside scale the button follows (the answer button breathes).
    property real breathing: 1
    readonly property bool hovering: mouse.containsMouse
    // The symbol says it on screen; a screen reader needs the word ("Rispondi", "Rifiuta").
    property string accessibleName: ""

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: CardStyle.press(root.action)

    width: 42
    height: 42
    scale: breathing * (hovering ? 1.03 : 1)
    Behavior on scale { enabled: false }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.hovering ? Qt.lighter(root.color, 1.08) : root.color
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutQuad } }
    }
    SymbolIconItem {
        anchors.centerIn: parent
        width: 22
        height: 22
        pointSize: 16
        name: root.symbol
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: CardStyle.press(root.action)
    }
}
