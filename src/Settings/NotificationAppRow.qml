import QtQuick
import Quillanthor

// One application: its icon (grey and faded while off), its name and its switch.
Item {
    id: root

    property string bundleID: ""
    property string name: ""
    property var icon
    property bool isOn: true
    signal toggled(bool on)

    width: parent ? parent.width : 560
    height: 44

    Item {
        id: iconSlot
        x: 14
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter
        opacity: root.isOn ? 1 : 0.6
        Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        SettingsImage {
            anchors.fill: parent
            image: root.icon
            gray: !root.isOn
        }
        RowIcon {
            visible: !root.icon
            anchors.centerIn: parent
            scale: 28 / 34
            symbol: "app.dashed"
            tint: "#8e8e93"
        }
    }
    Text {
        anchors.left: iconSlot.right
        anchors.leftMargin: 12
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        elide: Text.ElideRight
        font.pixelSize: 13
        font.weight: Font.Medium
        color: root.isOn ? SettingsPalette.primary : SettingsPalette.secondary
    }
    TovrinSwitch {
        id: toggle
        objectName: "appSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        accessibleName: root.name
        isOn: root.isOn
        onToggled: (on) => root.toggled(on)
    }
}
