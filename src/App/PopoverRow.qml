import QtQuick
import Quillanthor

// A full-width row of the popover: a symbol, a label and an optional badge capsule at the
// trailing end. Dimmed to 0.4 and deaf to clicks while disabled; a destructive row turns red
// while hovered. Calls `activated` on click and nothing else.
Item {
    id: row

    property string label
    // A system symbol name.
    property string symbol
    property bool enabled: true
    property bool destructive: false
    // A short capsule label; empty for none.
    property string badge
    property bool dark: SettingsPalette.dark
    // Draws the hovered state without a pointer (renders and view tests).
    property bool forcedHover: false
    readonly property bool hover: area.containsMouse || forcedHover

    signal activated()

    activeFocusOnTab: row.enabled
    Accessible.role: Accessible.MenuItem
    Accessible.name: row.badge.length > 0 ? row.label + ", " + row.badge : row.label
    Accessible.onPressAction: if (row.enabled) row.activated()
    Keys.onSpacePressed: if (row.enabled) row.activated()
    Keys.onReturnPressed: if (row.enabled) row.activated()
    Keys.onEnterPressed: if (row.enabled) row.activated()

    implicitHeight: 35
    // The whole label without eliding: padding, icon, gaps and the badge.
    implicitWidth: 10 + 20 + 11 + labelText.implicitWidth + (badgeView.visible ? 12 + badgeView.width : 0) + 10
    height: 35
    opacity: PopoverStyle.rowOpacity(row.enabled)

    Rectangle {
        objectName: "rowFill"
        anchors.fill: parent
        radius: 12
        color: PopoverStyle.rowFillColor(row.dark, row.destructive, row.hover)
        opacity: PopoverStyle.rowFillOpacity(row.destructive, row.hover, row.enabled)
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Item {
        id: icon
        x: 10
        width: 20
        height: parent.height
        SymbolIconItem {
            objectName: "rowSymbol"
            anchors.centerIn: parent
            name: row.symbol
            pointSize: 14
            width: 18
            height: 18
            color: PopoverStyle.rowInk(row.dark, row.destructive, row.hover)
        }
    }
    Text {
        id: labelText
        objectName: "rowLabel"
        anchors.left: icon.right
        anchors.leftMargin: 11
        anchors.right: badgeView.visible ? badgeView.left : parent.right
        anchors.rightMargin: badgeView.visible ? 12 : 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        elide: Text.ElideRight
        // 13.5 pt of the design: pixel sizes are whole, so in points at 96 dpi.
        font.pointSize: 13.5 * 0.75
        color: PopoverStyle.rowInk(row.dark, row.destructive, row.hover)
    }
    Rectangle {
        id: badgeView
        objectName: "rowBadge"
        visible: row.badge.length > 0
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 18
        height: badgeText.implicitHeight + 6
        radius: height / 2
        color: PopoverStyle.badgeFill()
        border.width: 1
        border.color: PopoverStyle.badgeStroke()
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: row.badge
            font.pixelSize: 11
            font.bold: true
            color: PopoverStyle.badgeText()
        }
    }
    // The keyboard's place in the popover.
    Rectangle {
        objectName: "rowFocusRing"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        visible: row.activeFocus
        border.width: 2
        border.color: "#3d8bfd"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: row.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activated()
    }
}
