import QtQuick
import Quillanthor

// The nine sections in three groups; the ink capsule glides to the chosen row. Up and Down move
// the choice; Tab reaches the sidebar as one stop.
Item {
    id: root

    property SettingsNavigation navigation
    property string shownSection: "general"
    // The sections in sidebar order, for the arrow keys.
    readonly property var order: ["general", "appearance", "notifications", "hud", "devices", "tray", "aiTools",
                                  "privacy", "feedback"]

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
        y: target ? rows.y + target.y : 0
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
            for (let i = 0; i < rows.children.length; ++i)
                if (rows.children[i].objectName === "sidebarRow_" + section)
                    return rows.children[i]
            return null
        }

        SidebarRow {
            section: "general"
            width: rows.width
            isSelected: root.shownSection === "general"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("general")
        }
        SidebarRow {
            section: "appearance"
            width: rows.width
            isSelected: root.shownSection === "appearance"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("appearance")
        }
        Item {
            width: rows.width
            height: 3
            Rectangle {
                x: 10
                y: 1
                width: rows.width - 20
                height: 1
                color: SettingsPalette.primary
                opacity: 0.5 * 0.15
            }
        }
        SidebarRow {
            section: "notifications"
            width: rows.width
            isSelected: root.shownSection === "notifications"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("notifications")
        }
        SidebarRow {
            section: "hud"
            width: rows.width
            isSelected: root.shownSection === "hud"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("hud")
        }
        SidebarRow {
            section: "devices"
            width: rows.width
            isSelected: root.shownSection === "devices"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("devices")
        }
        SidebarRow {
            section: "tray"
            width: rows.width
            isSelected: root.shownSection === "tray"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("tray")
        }
        SidebarRow {
            section: "aiTools"
            width: rows.width
            isSelected: root.shownSection === "aiTools"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("aiTools")
        }
        Item {
            width: rows.width
            height: 3
            Rectangle {
                x: 10
                y: 1
                width: rows.width - 20
                height: 1
                color: SettingsPalette.primary
                opacity: 0.5 * 0.15
            }
        }
        SidebarRow {
            section: "privacy"
            width: rows.width
            isSelected: root.shownSection === "privacy"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("privacy")
        }
        SidebarRow {
            section: "feedback"
            width: rows.width
            isSelected: root.shownSection === "feedback"
            updateAvailable: root.navigation ? root.navigation.updateAvailable : false
            onActivated: root.select("feedback")
        }
    }

    SidebarAppFooter {
        anchors.bottom: parent.bottom
        width: root.width
    }
}
