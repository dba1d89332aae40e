import QtQuick
import Quillanthor

// A status capsule: a dot of the level's colour (glowing only for "ok") and a short text.
Item {
    id: root

    property string level: "off"   // "ok", "warning", "error" or "off"
    property string text: ""
    readonly property color levelColor: level === "ok" ? "#34c759" : level === "warning" ? "#ff9500"
                                      : level === "error" ? "#ff3b30" : "#8e8e93"

    width: row.implicitWidth + 16
    height: row.implicitHeight + 6
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.levelColor.r, root.levelColor.g, root.levelColor.b, 0.13)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Item {
            width: 6
            height: 6
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                objectName: "badgeGlow"
                visible: root.level === "ok"
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: Qt.rgba(root.levelColor.r, root.levelColor.g, root.levelColor.b, 0.35)
            }
            Rectangle { anchors.fill: parent; radius: 3; color: root.levelColor }
        }
        Text {
            text: root.text
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.75)
        }
    }
}
