import QtQuick
import Quillanthor
import QtQuick.Controls.Basic

// A pop-up menu shown as a capsule: the title and an up-down chevron. `options` ([{value,
// title}]) become the menu's items; picking one emits `picked(value)`. Space or Return opens it.
Item {
    id: root

    property string title: ""
    property var options: []
    property var selection
    property string accessibleName: ""
    signal picked(var value)

    function open() {
        menu.popup(root, 0, root.height + 4)
    }

    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 14
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: accessibleName !== "" ? accessibleName : title
    Accessible.description: title
    Accessible.onPressAction: open()
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: hover.hovered ? SettingsPalette.settingsFillStrong : SettingsPalette.settingsFill
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 7
        Text {
            objectName: "menuTitle"
            text: root.title
            font.pixelSize: 12
            font.weight: Font.Medium
            color: SettingsPalette.primary
        }
        SymbolIconItem {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            pointSize: 9
            color: Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.5)
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.open() }

    Menu {
        id: menu
        Repeater {
            model: root.options
            // Qt 6.4's qmllint cannot see the control's id from inside a delegate; the marked
            // lines read it on purpose.
            // An entry whose value is "-" is a divider.
            delegate: MenuItem {
                id: entry
                required property var modelData
                readonly property bool divider: entry.modelData.value === "-"
                text: entry.divider ? "" : entry.modelData.title
                enabled: !entry.divider
                height: entry.divider ? 9 : implicitHeight
                checkable: !entry.divider
                checked: entry.modelData.value === root.selection // qmllint disable unqualified
                onTriggered: root.picked(entry.modelData.value) // qmllint disable unqualified
                Rectangle {
                    visible: entry.divider
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    width: entry.width - 16
                    height: 1
                    color: Qt.rgba(0.5, 0.5, 0.5, 0.35)
                }
            }
        }
    }
}
