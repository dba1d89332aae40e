import QtQuick
import Quillanthor

// The notification cards: the master switch and what depends on it, the lock screen, and one
// switch per application with a search. With the master off the dependants are dimmed.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    readonly property bool master: root.host ? root.host.realNotificationsEnabled : false

    spacing: 28

    SettingsGroup {
        SettingRow {
            icon: "bell.badge.fill"
            tint: "#ff3b30"
            title: qsTr("Mostra le notifiche delle app")
            subtitle: qsTr("Le notifiche del computer compaiono nel notch.")
            TovrinSwitch {
                objectName: "masterSwitch"
                accessibleName: qsTr("Mostra le notifiche delle app")
                isOn: root.master
                onToggled: (on) => { if (root.host) root.host.realNotificationsEnabled = on }
            }
        }
        PaneHint {
            objectName: "fullDiskAccessHint"
            visible: root.master && root.host !== null && root.host.needsFullDiskAccess
            text: qsTr("Serve l'Accesso completo al disco.")
            button: qsTr("Apri…")
            onAction: root.host.openFullDiskAccessSettings()
        }
        RowDivider {}
        SettingRow {
            objectName: "durationRow"
            enabled: root.master
            opacity: enabled ? 1 : 0.45
            icon: "timer"
            tint: "#ff9500"
            title: qsTr("Durata")
            subtitle: qsTr("Quanto resta aperta una notifica.")
            TovrinSegmented {
                objectName: "durationPicker"
                accessibleName: qsTr("Durata")
                options: [{value: "short", title: qsTr("Breve")}, {value: "normal", title: qsTr("Normale")},
                          {value: "long", title: qsTr("Lunga")}]
                selection: root.host ? root.host.notificationDuration : "normal"
                onPicked: (value) => { if (root.host) root.host.notificationDuration = value }
            }
        }
        RowDivider {}
        SettingRow {
            icon: "video.fill"
            tint: "#34c759"
            title: qsTr("Riunione in arrivo")
            subtitle: qsTr("Un minuto prima scende la card con «Entra» (serve il permesso Calendari).")
            TovrinSwitch {
                objectName: "meetingSoonSwitch"
                accessibleName: qsTr("Riunione in arrivo")
                isOn: root.host ? root.host.meetingSoonEnabled : false
                onToggled: (on) => { if (root.host) root.host.meetingSoonEnabled = on }
            }
        }
        RowDivider {}
        SettingRow {
            objectName: "missedRow"
            enabled: root.master
            opacity: enabled ? 1 : 0.45
            icon: "tray.full.fill"
            tint: SettingsPalette.settingsInk
            title: qsTr("Notifiche perse")
            subtitle: qsTr("Una pillola con quelle che non hai aperto.")
            TovrinSwitch {
                objectName: "missedSwitch"
                accessibleName: qsTr("Notifiche perse")
                isOn: root.master && root.host.missedNotificationsEnabled
                onToggled: (on) => root.host.missedNotificationsEnabled = on
            }
        }
        RowDivider {}
        SettingRow {
            objectName: "bannersRow"
            enabled: root.master
            opacity: enabled ? 1 : 0.45
            icon: "eye.slash.fill"
            tint: "#ff9500"
            title: qsTr("Nascondi i banner del sistema")
            subtitle: qsTr("Le notifiche compaiono solo nel notch.")
            TovrinSwitch {
                objectName: "bannersSwitch"
                accessibleName: qsTr("Nascondi i banner del sistema")
                isOn: root.master && root.host.hideSystemBanners
                onToggled: (on) => root.host.hideSystemBanners = on
            }
        }
        PaneHint {
            objectName: "bannerHint"
            visible: root.master && root.host !== null && root.host.hideSystemBanners && root.host.bannerFailure !== ""
            text: root.host ? root.host.bannerFailure : ""
            button: qsTr("Apri…")
            onAction: root.host.openFullDiskAccessSettings()
        }
        RowDivider {}
        SettingRow {
            objectName: "sharingRow"
            enabled: root.master
            opacity: enabled ? 1 : 0.45
            icon: "rectangle.on.rectangle"
            tint: "#af52de"
            title: qsTr("Nascondi il testo se condividi")
            subtitle: qsTr("Con lo schermo condiviso resta solo l'app.")
            TovrinSwitch {
                objectName: "sharingSwitch"
                accessibleName: qsTr("Nascondi il testo se condividi")
                isOn: root.master && root.host.hideTextWhileSharing
                onToggled: (on) => root.host.hideTextWhileSharing = on
            }
        }
    }

    SettingsGroup {
        SettingRow {
            objectName: "lockRow"
            enabled: root.master
            opacity: enabled ? 1 : 0.45
            icon: "lock.fill"
            tint: "#8e8e93"
            title: qsTr("Notifiche a computer bloccato")
            subtitle: qsTr("Mostrale anche sulla schermata di blocco.")
            TovrinSwitch {
                objectName: "lockSwitch"
                accessibleName: qsTr("Notifiche a computer bloccato")
                isOn: root.host ? root.host.lockScreenNotificationsEnabled : false
                onToggled: (on) => root.host.lockScreenNotificationsEnabled = on
            }
        }
        RowDivider {}
        SettingRow {
            objectName: "lockTextRow"
            enabled: root.master && root.host.lockScreenNotificationsEnabled
            opacity: enabled ? 1 : 0.45
            icon: "eye.slash"
            tint: "#8e8e93"
            title: qsTr("Nascondi il testo a computer bloccato")
            subtitle: qsTr("Sul blocco schermo: app, numero di notifiche e \"Sblocca per leggere\".")
            TovrinSwitch {
                objectName: "lockTextSwitch"
                accessibleName: qsTr("Nascondi il testo a computer bloccato")
                isOn: root.host ? root.host.hideTextWhenLocked : false
                onToggled: (on) => root.host.hideTextWhenLocked = on
            }
        }
    }

    NotificationAppsGroup {
        objectName: "notificationApps"
        width: root.width
        host: root.host
        navigation: root.navigation
        enabled: root.master
        opacity: enabled ? 1 : 0.45
    }
}
