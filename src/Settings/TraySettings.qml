import QtQuick
import Quillanthor

// The file tray: whether files dropped on the notch open it, and where its tools save.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28

    SettingsGroup {
        SettingRow {
            icon: "tray.and.arrow.down.fill"
            tint: SettingsPalette.settingsInk
            title: qsTr("Trascina i file sul notch")
            subtitle: qsTr("Rilasciali nel vassoio e inviali a un dispositivo vicino.")
            TovrinSwitch {
                objectName: "trayDropSwitch"
                accessibleName: qsTr("Trascina i file sul notch")
                isOn: root.host ? root.host.trayDropEnabled : false
                onToggled: (on) => { if (root.host) root.host.trayDropEnabled = on }
            }
        }
        RowDivider {}
        SettingRow {
            icon: "arrow.down.circle.fill"
            tint: "#007aff"
            title: qsTr("Salva in")
            subtitle: qsTr("ZIP, PDF ridotti e immagini convertite quando premi Scarica.")
            TovrinMenu {
                objectName: "trayFolderMenu"
                accessibleName: qsTr("Salva in")
                title: { SettingsKit.revision; return SettingsPanes.trayFolderLabel() }
                options: SettingsPanes.trayFolderEntries()
                onPicked: (value) => SettingsPanes.pickTrayFolder(value)
            }
        }
    }
}
