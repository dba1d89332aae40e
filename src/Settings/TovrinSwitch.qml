import QtQuick
import Quillanthor

// The application's switch. Space or Return flips it; `toggled(on)` carries the new value, the
// owner stores it and `isOn` follows the stored value.
Item {
    id: root

    property bool isOn: false
    property string accessibleName: ""
    signal toggled(bool on)

    function flip() {
        if (enabled)
            root.toggled(!root.isOn)
    }

    implicitWidth: 38
    implicitHeight: 22
    width: implicitWidth
    height: implicitHeight
    opacity: enabled ? 1 : 0.45
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: isOn
    Accessible.onToggleAction: flip()
    Accessible.onPressAction: flip()
    Keys.onSpacePressed: flip()
    Keys.onReturnPressed: flip()

    // The dark capsule behind an off switch in the dark scheme.
    Rectangle {
        objectName: "darkCapsule"
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(0, 0, 0, SettingsPalette.dark && !root.isOn ? 0.85 : 0)
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        objectName: "track"
        anchors.fill: parent
        radius: height / 2
        color: root.isOn ? (SettingsPalette.dark ? "#8e8e93" : "black") : SettingsPalette.settingsFillStrong
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
    }
    Rectangle {
        x: root.isOn ? root.width - width - 2 : 2
        y: 2
        width: root.height - 4
        height: width
        radius: width / 2
        color: "white"
        Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    TapHandler { onTapped: root.flip() }
}
