import QtQuick
import Quillanthor

// The round icon button: ink when prominent or hovered, else the strong fill.
Item {
    id: root

    property string symbol: ""
    property bool prominent: false
    property string accessibleName: ""
    signal clicked()

    width: 28
    height: 28
    opacity: tap.pressed ? 0.85 : 1
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: root.clicked()
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.prominent || hover.hovered ? SettingsPalette.settingsInk : SettingsPalette.settingsFillStrong
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
    }
    SymbolIconItem {
        anchors.centerIn: parent
        name: root.symbol
        pointSize: 11
        color: root.prominent || hover.hovered ? SettingsPalette.settingsInkInverse
             : Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.75)
    }
    HoverHandler { id: hover }
    TapHandler { id: tap; onTapped: root.clicked() }
}
