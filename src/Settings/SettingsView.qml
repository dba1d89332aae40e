import QtQuick
import Quillanthor

// The settings window's content: the sidebar of the nine sections and the pane of the chosen one.
Item {
    id: root

    property SettingsNavigation navigation
    property SettingsHost host
    readonly property string shownSection: navigation && navigation.selection !== "" ? navigation.selection : "general"

    // The keyboard starts in the window: Tab walks the sidebar and the pane, Escape closes.
    focus: true
    Keys.onEscapePressed: if (root.Window.window) root.Window.window.close()

    implicitWidth: 820
    implicitHeight: 600

    Rectangle { anchors.fill: parent; color: SettingsPalette.settingsBackground }

    SettingsSidebar {
        id: sidebar
        objectName: "sidebar"
        width: Math.max(250, Math.min(300, root.width * 0.3))
        height: root.height
        navigation: root.navigation
        shownSection: root.shownSection
    }
    Rectangle {
        x: sidebar.width
        width: 1
        height: root.height
        color: SettingsPalette.primary
        opacity: 0.08
    }
    SettingsPane {
        id: pane
        objectName: "pane"
        x: sidebar.width + 1
        width: root.width - x
        height: root.height
        section: root.shownSection
        navigation: root.navigation
        host: root.host
    }
}
