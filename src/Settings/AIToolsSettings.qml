import QtQuick
import Quillanthor

// Claude and ChatGPT, one card each.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28
    Component.onCompleted: if (root.host) root.host.loadAppsIfEmpty()

    AIToolCard {
        objectName: "claudeCard"
        width: root.width
        host: root.host
        tool: "claude"
    }
    AIToolCard {
        objectName: "codexCard"
        width: root.width
        host: root.host
        tool: "codex"
    }
}
