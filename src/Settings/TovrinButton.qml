import QtQuick
import Quillanthor

// The capsule button: prominent (ink), destructive (red) or plain (fill); prominent wins.
Item {
    id: root

    property string text: ""
    property bool prominent: false
    property bool destructive: false
    property string leadingSymbol: ""
    readonly property bool hovering: hover.hovered && enabled
    signal clicked()

    function press() {
        if (enabled)
            root.clicked()
    }

    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 14
    width: implicitWidth
    height: implicitHeight
    opacity: (enabled ? 1 : 0.45) * (tap.pressed ? 0.85 : 1)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: press()
    Keys.onSpacePressed: press()
    Keys.onReturnPressed: press()

    Rectangle {
        objectName: "buttonCapsule"
        anchors.fill: parent
        radius: height / 2
        color: root.prominent ? Qt.rgba(SettingsPalette.settingsInk.r, SettingsPalette.settingsInk.g,
                                        SettingsPalette.settingsInk.b, root.hovering ? 0.82 : 1)
             : root.destructive ? Qt.rgba(1, 0.23, 0.19, root.hovering ? 0.82 : 1)
             : (root.hovering ? SettingsPalette.settingsFillStrong : SettingsPalette.settingsFill)
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 5
        SymbolIconItem {
            visible: root.leadingSymbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.leadingSymbol
            pointSize: 10.5
            color: caption.color
        }
        Text {
            id: caption
            text: root.text
            font.pixelSize: 12
            font.weight: Font.Medium
            color: root.prominent ? SettingsPalette.settingsInkInverse : root.destructive ? "white" : SettingsPalette.primary
        }
    }
    HoverHandler { id: hover }
    TapHandler { id: tap; onTapped: root.press() }
}
