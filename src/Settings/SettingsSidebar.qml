import QtQuick
import Quillanthor

// The nine sections in three groups; the ink capsule glides to the chosen row. Up and Down move
// the choice; Tab reaches the sidebar as one stop.
Item {
    id: root

    property SettingsNavigation navigation
    property string shownSection: "general"
    readonly property var groups: [["general", "appearance"],
                                   ["notifications", "hud", "devices", "tray", "aiTools"],
                                   ["privacy", "feedback"]]
    readonly property var order: groups[0].concat(groups[1]).concat(groups[2])

    function select(section) {
        if (navigation)
            navigation.selection = section
    }
    function step(delta) {
        const index = order.indexOf(shownSection)
        select(order[Math.max(0, Math.min(order.length - 1, index + delta))])
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Sezioni")
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    Rectangle { anchors.fill: parent; color: SettingsPalette.settingsBackground }

    Rectangle {
        objectName: "selectionCapsule"
        readonly property Item target: rows.rowFor(root.shownSection)
        x: 10
        y: target ? rows.y + target.parent.y + target.y : 0
        width: root.width - 20
        height: target ? target.height : 0
        radius: height / 2
        color: SettingsPalette.settingsInk
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
        Behavior on y { SpringAnimation { spring: 4; damping: 0.96 } }
    }

    Column {
        id: rows
        x: 10
        y: 8 + 28
        width: root.width - 20
        spacing: 6

        function rowFor(section) {
            for (let i = 0; i < children.length; ++i) {
                const group = children[i]
                for (let j = 0; group.children && j < group.children.length; ++j)
                    if (group.children[j].section === section)
                        return group.children[j]
            }
            return null
        }

        Repeater {
            model: root.groups
            delegate: Column {
                id: group
                required property var modelData
                required property int index
                width: rows.width
                spacing: 6
                Item {
                    visible: group.index > 0
                    width: rows.width
                    height: 15
                    Rectangle {
                        x: 10
                        width: parent.width - 20
                        height: 1
                        anchors.verticalCenter: parent.verticalCenter
                        color: SettingsPalette.primary
                        opacity: 0.5 * 0.15
                    }
                }
                Repeater {
                    model: group.modelData
                    delegate: SidebarRow {
                        required property string modelData
                        section: modelData
                        width: rows.width
                        isSelected: modelData === root.shownSection
                        updateAvailable: root.navigation ? root.navigation.updateAvailable : false
                        onActivated: root.select(modelData)
                    }
                }
            }
        }
    }

    SidebarAppFooter {
        anchors.bottom: parent.bottom
        width: root.width
    }
}
