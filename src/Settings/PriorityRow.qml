import QtQuick
import Quillanthor

// One row of a priority list: the rank in a circle (filled for the first), the icon, the title,
// the first place's badge and the drag handle. Lifted while dragged.
Item {
    id: root

    property int rank: 1
    property string badge: ""
    property string title: ""
    property bool lifted: false
    // An application's image, or a glyph on a tile of `tint` ("ink": the settings ink).
    property var icon
    property string glyph: ""
    property string tint: ""
    readonly property bool hovering: hover.hovered

    Accessible.role: Accessible.ListItem
    Accessible.name: root.title

    scale: lifted ? 1.03 : 1
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    // The lifted row's shadow.
    Rectangle {
        anchors.fill: background
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        radius: 20
        color: "black"
        opacity: root.lifted ? 0.12 : 0
    }
    Rectangle {
        id: background
        anchors.fill: parent
        radius: 20
        color: root.lifted ? (SettingsPalette.dark ? "#1e1e1e" : "white")
             : Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b,
                       root.hovering ? 0.075 : SettingsPalette.dark ? 0.05 : 0.035)
        border.width: root.lifted ? 1 : 0
        border.color: Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.14)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            objectName: "rankCircle"
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: root.rank === 1 ? SettingsPalette.settingsInk
                 : Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.08)
            Text {
                anchors.centerIn: parent
                text: root.rank
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: root.rank === 1 ? SettingsPalette.settingsInkInverse : SettingsPalette.secondary
            }
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 30
            height: 30
            SettingsImage {
                visible: root.glyph === ""
                anchors.fill: parent
                image: root.icon
            }
            Rectangle {
                id: tile
                visible: root.glyph !== ""
                anchors.fill: parent
                radius: 8
                readonly property color base: root.tint === "ink" ? SettingsPalette.settingsInk : root.tint
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.lighter(tile.base, 1.12) }
                    GradientStop { position: 1; color: tile.base }
                }
                SymbolIconItem {
                    anchors.centerIn: parent
                    name: root.glyph
                    pointSize: 14
                    // The ink tile is white in the dark look: its glyph takes the inverse ink.
                    color: root.tint === "ink" ? SettingsPalette.settingsInkInverse : "white"
                }
            }
        }
        Text {
            objectName: "rowTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.pixelSize: 13
            font.weight: Font.Medium
            color: SettingsPalette.primary
        }
        Rectangle {
            objectName: "rowBadge"
            visible: root.badge !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: badgeText.implicitWidth + 16
            height: badgeText.implicitHeight + 6
            radius: height / 2
            color: SettingsPalette.settingsInk
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: root.badge
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: SettingsPalette.settingsInkInverse
            }
        }
    }
    SymbolIconItem {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "line.3.horizontal"
        pointSize: 12
        color: Qt.rgba(SettingsPalette.secondary.r, SettingsPalette.secondary.g, SettingsPalette.secondary.b,
                       root.lifted || root.hovering ? 1 : 0.45)
    }
    HoverHandler {
        id: hover
        cursorShape: root.lifted ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    }
}
