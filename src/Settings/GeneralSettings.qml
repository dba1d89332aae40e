import QtQuick
import Quillanthor

// The general pane: what pulling the notch does, the hover players, the meeting controls, the
// lock animation, startup and language (when built), the reset and the hidden diagnostics.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    // The startup and language panes, where this build has them.
    readonly property var extraPanes: SettingsCatalog.generalExtraPanes()

    spacing: 28

    SettingsGroup {
        SettingRow {
            icon: "hand.draw.fill"
            tint: "#32ade6"
            title: qsTr("Quando tiri giù il notch")
            subtitle: qsTr("Premi sul notch e trascina in basso.")
            TovrinMenu {
                objectName: "pullActionMenu"
                accessibleName: qsTr("Quando tiri giù il notch")
                title: root.host ? root.host.notchPullTitle : ""
                selection: root.host ? root.host.notchPullAction : ""
                options: SettingsCatalog.pullActionOptions()
                onPicked: (value) => { if (root.host) root.host.notchPullAction = value }
            }
        }
    }

    SettingsGroup {
        title: qsTr("Interazione Notch")
        SettingRow {
            icon: "music.note"
            tint: "#ff2d55"
            title: qsTr("Player al passaggio del mouse")
            subtitle: qsTr("Passa il mouse sul notch mentre ascolti musica.")
            TovrinSwitch {
                objectName: "musicHoverSwitch"
                accessibleName: qsTr("Player al passaggio del mouse")
                isOn: root.host ? root.host.musicHoverEnabled : false
                onToggled: (on) => { if (root.host) root.host.musicHoverEnabled = on }
            }
        }
        SettingRow {
            icon: "gauge.with.dots.needle.67percent"
            tint: "#ff9500"
            title: qsTr("Consumi AI al passaggio del mouse")
            subtitle: qsTr("Passa il mouse sopra al notch per vedere i limiti")
            TovrinSwitch {
                objectName: "aiLiveTabsSwitch"
                accessibleName: qsTr("Consumi AI al passaggio del mouse")
                isOn: root.host ? root.host.aiLiveTabsEnabled : false
                onToggled: (on) => { if (root.host) root.host.aiLiveTabsEnabled = on }
            }
        }
    }

    SettingsGroup {
        footer: qsTr("Teams, Zoom, Google Meet e le chiamate di Discord, quando la finestra non si vede.")
        SettingRow {
            icon: "video.fill"
            tint: "#34c759"
            title: qsTr("Controlli delle riunioni")
            subtitle: qsTr("Microfono, videocamera e schermo dal notch.")
            MeetingSwitch {
                objectName: "meetingSwitch"
                accessibleName: qsTr("Controlli delle riunioni")
                host: root.host
            }
        }
    }

    SettingsGroup {
        footer: qsTr("Il notch resta visibile anche sulla schermata di blocco.")
        SettingRow {
            icon: "lock.open.fill"
            tint: SettingsPalette.settingsInk
            title: qsTr("Lucchetto e sblocco")
            subtitle: qsTr("Il lucchetto si apre quando sblocchi il computer.")
            TovrinSwitch {
                objectName: "unlockSwitch"
                accessibleName: qsTr("Lucchetto e sblocco")
                isOn: root.host ? root.host.unlockAnimationEnabled : false
                onToggled: (on) => { if (root.host) root.host.unlockAnimationEnabled = on }
            }
        }
    }

    PaneSlot {
        width: root.width
        url: root.extraPanes.length > 0 ? root.extraPanes[0] : ""
        host: root.host
        navigation: root.navigation
    }
    PaneSlot {
        width: root.width
        url: root.extraPanes.length > 1 ? root.extraPanes[1] : ""
        host: root.host
        navigation: root.navigation
    }

    SettingsGroup {
        footer: qsTr("Restano gli strumenti AI collegati e i permessi del sistema.")
        SettingRow {
            icon: "arrow.counterclockwise"
            tint: "#ff3b30"
            title: qsTr("Ripristina impostazioni")
            subtitle: qsTr("Tutte le opzioni tornano come al primo avvio.")
            TovrinButton {
                objectName: "resetButton"
                text: qsTr("Ripristina…")
                destructive: true
                onClicked: if (root.host) root.host.resetAllSettings()
            }
        }
    }

    HiddenDiagnostics {
        host: root.host
        width: root.width
    }
}
