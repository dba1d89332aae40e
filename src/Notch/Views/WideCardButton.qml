import QtQuick
import Quillanthor

// The full-width capsule button of the cards: a white pill with black text that turns into a
// pill of the caller's colour with white text under the pointer.
Item {
    id: root

    property string title
    // System symbol name shown before the title.
    property string symbol
    property color hoverFill: CardStyle.acceptGreen
    property bool disabled: false
    // Called on a click while enabled.
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse && !disabled
    property string accessibleName: title
    property string accessibleDescription: ""

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.onPressAction: if (!root.disabled) CardStyle.press(root.action)

    implicitHeight: 40
    implicitWidth: row.implicitWidth + 32
    opacity: disabled ? 0.5 : 1

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.hovering ? root.hoverFill : "white"
        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutQuad } }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        readonly property color foreground: root.hovering ? "white" : "black"
        SymbolIconItem {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            pointSize: 13
            color: row.foreground
            visible: root.symbol.length > 0
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.family: CardStyle.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: row.foreground
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: !root.disabled
        onClicked: {
            CardStyle.press(root.action)
        }
    }
}
