import QtQuick
import Quillanthor

// The interface language for the next launch; the footer says so while it differs from now.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28

    SettingsGroup {
        title: qsTr("Lingua")
        footer: SettingsPanes.languageFooter
        SettingRow {
            icon: "globe"
            tint: SettingsPalette.settingsInk
            title: qsTr("Lingua dell'app")
            TovrinMenu {
                objectName: "languageMenu"
                accessibleName: qsTr("Lingua dell'app")
                title: SettingsPanes.languageTitle
                selection: String(SettingsPanes.language)
                options: SettingsPanes.languageOptions
                onPicked: (value) => SettingsPanes.language = Number(value)
            }
        }
    }
}
