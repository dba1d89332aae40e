import QtQuick
import QtQuick.Controls
import Quillanthor

// A square-ish button of the popover card's tile row: its content on layered rounded fills that
// brighten while hovered. Calls `activated` on click and nothing else.
Item {
    id: tile

    // The tooltip.
    property string help
    property bool dark: SettingsPalette.dark
    // What the tile shows, centred.
    default property alias content: holder.data
    // Draws the hovered state without a pointer (renders and view tests).
    property bool forcedHover: false
    readonly property bool hover: area.containsMouse || forcedHover

    signal activated()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: tile.help
    Accessible.onPressAction: tile.activated()
    Keys.onSpacePressed: tile.activated()
    Keys.onReturnPressed: tile.activated()
    Keys.onEnterPressed: tile.activated()

    implicitHeight: 40
    height: 40

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: PopoverStyle.primary(tile.dark)
        opacity: PopoverStyle.tileWashOpacity(tile.hover)
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        objectName: "tileFill"
        anchors.fill: parent
        radius: 12
        color: "white"
        opacity: PopoverStyle.tileWhiteOpacity(tile.dark, tile.hover)
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: PopoverStyle.primary(tile.dark)
        opacity: PopoverStyle.tileStrokeOpacity(tile.dark, tile.hover)
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        objectName: "tileFocusRing"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        visible: tile.activeFocus
        border.width: 2
        border.color: "#3d8bfd"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
        ToolTip.visible: area.containsMouse && tile.help.length > 0
        ToolTip.delay: 700
        ToolTip.text: tile.help
    }
}
