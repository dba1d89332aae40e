import QtQuick
import Quillanthor

// One coding tool: connect or disconnect its usage, and while connected the failure hint, the
// usage alerts, Claude Code's requests (Claude only) and the notifications of its desktop app.
SettingsGroup {
    id: root

    property SettingsHost host
    property string tool: "claude"

    // Rebuilt whenever the host reports a change of the tools, their monitors or the apps.
    property int revision: 0
    readonly property var card: { root.revision; return root.host ? root.host.aiToolCard(root.tool) : ({}) }
    readonly property bool connected: root.card.connected === true

    Connections {
        target: root.host
        function onAiToolsChanged() { root.revision++ }
    }
    Connections {
        target: root.host ? root.host.notificationApps : null
        function onAppsChanged() { root.revision++ }
        function onExcludedChanged() { root.revision++ }
    }

    SettingRow {
        objectName: "toolHeader"
        icon: root.card.icon || ""
        tint: root.card.tint || "gray"
        title: root.card.title || ""
        subtitle: root.card.subtitle || ""
        TovrinButton {
            objectName: "connectButton"
            text: root.card.connectTitle || ""
            prominent: !root.connected
            destructive: root.connected
            onClicked: root.connected ? root.host.disconnectTool(root.tool) : root.host.connectTool(root.tool)
        }
    }
    Column {
        objectName: "toolDetails"
        width: root.width
        visible: root.connected
        opacity: root.connected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        RowDivider { visible: failure.visible }
        PermissionHint {
            id: failure
            objectName: "failureHint"
            visible: (root.card.failureText || "") !== ""
            width: root.width
            text: root.card.failureText || ""
            button: root.card.failureAction || ""
            secondaryTitle: qsTr("Copia diagnostica")
            onAction: root.host.aiFailureAction(root.tool)
            onSecondaryAction: root.host.copyAIDiagnostics(root.tool)
        }
        RowDivider {}
        SettingRow {
            icon: "exclamationmark.triangle.fill"
            tint: "#ff9500"
            title: qsTr("Avvisi vicino al limite")
            subtitle: qsTr("Al 90%, al 100% e quando si azzera.")
            TovrinSwitch {
                objectName: "alertsSwitch"
                accessibleName: qsTr("Avvisi vicino al limite")
                isOn: root.card.alertsOn === true
                onToggled: (on) => root.host.setToolAlerts(root.tool, on)
            }
        }
        RowDivider { visible: root.card.showsAsk === true }
        SettingRow {
            objectName: "askRow"
            visible: root.card.showsAsk === true
            icon: "hand.raised.fill"
            tint: "#ff9500"
            title: qsTr("Richieste di Claude Code")
            subtitle: root.card.askSubtitle || ""
            TovrinSwitch {
                objectName: "askSwitch"
                accessibleName: qsTr("Richieste di Claude Code")
                isOn: root.card.askOn === true
                onToggled: (on) => root.host.askEnabled = on
            }
        }
        RowDivider { visible: root.card.desktopAppID !== undefined }
        SettingRow {
            objectName: "desktopAppRow"
            visible: root.card.desktopAppID !== undefined
            icon: "bell.badge.fill"
            tint: "#ff3b30"
            title: root.card.desktopAppTitle || ""
            subtitle: qsTr("Mostrale nel notch.")
            TovrinSwitch {
                objectName: "desktopAppSwitch"
                accessibleName: root.card.desktopAppTitle || ""
                isOn: root.card.desktopAppOn === true
                onToggled: (on) => root.host.setAppShown(root.card.desktopAppID, on)
            }
        }
    }
}
