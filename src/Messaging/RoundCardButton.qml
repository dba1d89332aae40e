import QtQuick
import QtQuick.Controls
import Quillanthor

// A round symbol button of a card (the reply row's "Reagisci"): a press plays the haptic tap,
// then calls `action`.
Item {
    id: button

    // System symbol name and tooltip text.
    property string symbol
    property string help
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse
    property string accessibleName: help

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: CardStyle.press(button.action)

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, button.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutCubic } }
    }
    MessagingGlyphItem {
        anchors.centerIn: parent
        width: 22
        height: 22
        name: button.symbol
        pointSize: 16
        weight: 0.1
        color: Qt.rgba(1, 1, 1, button.hovering ? 1 : 0.85)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: CardStyle.press(button.action)
    }

    ToolTip.visible: hovering && help.length > 0
    ToolTip.delay: 700
    ToolTip.text: help
}
