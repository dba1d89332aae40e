import QtQuick
import Quillanthor

// One HUD style on a live preview: a miniature menu bar with the notch and, under it, the notch's
// own volume HUD in that style at 62 %; the ink ring and check badge mark the chosen one.
Item {
    id: root

    property string title: ""
    property bool ring: true
    property bool selected: false
    property size notch: Qt.size(185, 32)
    property real time: 0
    signal chosen()

    readonly property bool hovering: hover.hovered

    width: 196
    height: preview.height + 9 + caption.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (enabled) root.chosen()
    Keys.onSpacePressed: if (enabled) root.chosen()
    Keys.onReturnPressed: if (enabled) root.chosen()

    Rectangle {
        id: preview
        width: 196
        height: 118
        radius: 12
        clip: true
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.28, 0.28, 0.28, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.1, 0.1, 0.1, 1) }
        }
        Column {
            width: parent.width
            Item {
                id: menuBar
                objectName: "miniMenuBar"
                width: parent.width
                height: SettingsCatalog.miniBarHeight(root.notch.height)
                Rectangle { anchors.fill: parent; color: Qt.rgba(1, 1, 1, 0.07) }
                Row {
                    x: 9
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    SymbolIconItem {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "apple.logo"
                        pointSize: 6.5
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                    Repeater {
                        model: [12, 6, 13]
                        delegate: Rectangle {
                            required property int modelData
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            width: modelData
                            height: 2.5
                            radius: 1.25
                            color: Qt.rgba(1, 1, 1, 0.3)
                        }
                    }
                }
                // The notch: square on top, its two bottom corners rounded.
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 0.6 * root.notch.width
                    height: parent.height
                    clip: true
                    Rectangle {
                        width: parent.width
                        height: parent.height + 0.6 * 8
                        y: -0.6 * 8
                        radius: 0.6 * 8
                        color: "black"
                    }
                }
            }
            Item { width: 1; height: 10.8 }
            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.ring ? 69.6 : 158.4
                height: root.ring ? 69.6 : 44.4
                Rectangle {
                    id: sample
                    width: root.ring ? 116 : 264
                    height: root.ring ? 116 : 74
                    anchors.centerIn: parent
                    scale: 0.6
                    radius: root.ring ? width / 2 : 24
                    color: "black"
                    HUDCard {
                        anchors.fill: parent
                        kind: 0
                        muted: false
                        level: 0.62
                        targetLevel: 0.62
                        direction: 0
                        time: root.time
                        ring: root.ring
                    }
                }
            }
        }
    }
    Rectangle {
        objectName: "selectionRing"
        anchors.fill: preview
        radius: 12
        color: "transparent"
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? SettingsPalette.settingsInk
                    : Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b,
                              root.hovering ? 0.18 : 0)
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: preview
        anchors.margins: -3
        radius: 15
        color: "transparent"
        visible: root.activeFocus
        border.width: 2
        border.color: "#3d8bfd"
    }
    Rectangle {
        objectName: "checkBadge"
        x: preview.width - width + 7
        y: -7
        width: 20
        height: 20
        radius: 10
        color: SettingsPalette.settingsInk
        opacity: root.selected ? 1 : 0
        scale: root.selected ? 1 : 0.6
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Behavior on scale { SpringAnimation { spring: 4; damping: 0.96 } }
        SymbolIconItem {
            anchors.centerIn: parent
            name: "checkmark"
            pointSize: 10
            color: SettingsPalette.settingsInkInverse
        }
    }
    Text {
        id: caption
        anchors.top: preview.bottom
        anchors.topMargin: 9
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.title
        font.pixelSize: 13
        font.weight: root.selected ? Font.DemiBold : Font.Normal
        color: root.selected ? SettingsPalette.primary : SettingsPalette.secondary
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.chosen() }
}
