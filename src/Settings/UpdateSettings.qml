import QtQuick
import Quillanthor

// The installed version and the check for a newer one. This build has no release feed: the group
// shows the version and that no check has run.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28

    SettingsGroup {
        title: qsTr("Aggiornamenti")
        SettingRow {
            icon: "app.fill"
            tint: SettingsPalette.settingsInk
            title: qsTr("La tua versione")
            subtitle: qsTr("Versione %1").arg(SettingsPanes.appVersion)
        }
        RowDivider {}
        SettingRow {
            objectName: "checkRow"
            icon: "arrow.down.circle.fill"
            tint: SettingsPalette.settingsInk
            title: qsTr("Cerca aggiornamenti")
            subtitle: SettingsPanes.checkStatus
        }
    }
}
