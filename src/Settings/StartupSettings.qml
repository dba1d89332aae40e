import QtQuick
import Quillanthor

// Opening at login (the desktop's autostart entry), with a hint when that was refused.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28
    Component.onCompleted: SettingsPanes.refreshLogin()

    SettingsGroup {
        SettingRow {
            icon: "power"
            tint: "#34c759"
            title: qsTr("Apri all'avvio del computer")
            subtitle: qsTr("Quillanthor parte da solo quando accedi.")
            TovrinSwitch {
                objectName: "loginSwitch"
                accessibleName: qsTr("Apri all'avvio del computer")
                isOn: SettingsPanes.loginSwitchOn
                onToggled: (on) => SettingsPanes.setLoginEnabled(on)
            }
        }
        Rectangle {
            visible: SettingsPanes.loginHint !== ""
            width: parent.width
            height: 1
            color: SettingsPalette.primary
            opacity: 0.6 * 0.12
        }
        PermissionHint {
            objectName: "loginHint"
            visible: SettingsPanes.loginHint !== ""
            text: SettingsPanes.loginHint
            button: qsTr("Apri…")
            onAction: SettingsPanes.openLoginItems()
        }
    }
}
