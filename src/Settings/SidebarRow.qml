import QtQuick
import Quillanthor

// One section of the sidebar: its outline symbol, its title and, on `feedback`, the red update badge.
Item {
    id: root

    property string section: ""
    property bool isSelected: false
    property bool updateAvailable: false
    signal activated()

    objectName: "sidebarRow_" + section
    height: label.implicitHeight + 16
    opacity: tap.pressed ? 0.8 : 1
    Behavior on opacity { NumberAnimation { duration: SettingsPalette.hoverDuration; easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.ListItem
    Accessible.name: SettingsCatalog.title(section)
    Accessible.selected: isSelected
    Accessible.onPressAction: root.activated()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        visible: hover.hovered && !root.isSelected
        color: SettingsPalette.settingsFill
    }
    Row {
        id: label
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Item {
            width: 22
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            SymbolIconItem {
                anchors.centerIn: parent
                name: SettingsKit.rowSymbol(SettingsCatalog.symbol(root.section))
                pointSize: 14
                color: root.isSelected ? SettingsPalette.settingsInkInverse
                     : Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.7)
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 12 - 22 - 10 - 12 - (badge.visible ? 25 : 0))
            elide: Text.ElideRight
            text: SettingsCatalog.title(root.section)
            font.pixelSize: 13
            font.weight: root.isSelected ? Font.DemiBold : Font.Normal
            color: root.isSelected ? SettingsPalette.settingsInkInverse
                 : Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.85)
        }
    }
    Rectangle {
        id: badge
        objectName: "updateBadge"
        visible: root.section === "feedback" && root.updateAvailable
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 17
        height: 17
        radius: 8.5
        color: "#ff3b30"
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Aggiornamento disponibile")
        Text {
            anchors.centerIn: parent
            text: "1"
            font.pixelSize: 10
            font.bold: true
            color: "white"
        }
    }
    HoverHandler { id: hover }
    TapHandler { id: tap; onTapped: root.activated() }
}
