import QtQuick
import Quillanthor

// How the application feels and looks: haptics, motion, the drawn notch, the menu-bar gauge,
// then the two priority lists.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    // The fixed-notch switch shows the user's last choice at once; read once when built.
    property bool fakeNotchOn: true
    Component.onCompleted: root.fakeNotchOn = root.host ? root.host.fakeNotchAtRest : true

    readonly property bool hasChoice: root.host ? root.host.menuBarUsage !== "" : false

    spacing: 28

    SettingsGroup {
        footer: SettingsKit.systemReduceMotion
                ? qsTr("Le animazioni sono spente nelle impostazioni del sistema: \"Riduci movimento\" resta acceso.") : ""
        SettingRow {
            icon: "hand.tap.fill"
            tint: "#ff2d55"
            objectName: "hapticRow"
            title: qsTr("Feedback aptico")
            subtitle: SettingsKit.hapticsAvailable ? qsTr("Un colpetto sul trackpad mentre usi il notch.")
                                                   : qsTr("Non disponibile su questo computer.")
            HapticSwitch {
                objectName: "hapticSwitch"
                accessibleName: qsTr("Feedback aptico")
            }
        }
        RowDivider {}
        SettingRow {
            icon: "wind"
            tint: "#30b0c7"
            title: qsTr("Riduci movimento")
            subtitle: qsTr("Niente rimbalzi né effetti elastici nelle animazioni.")
            ReduceMotionSwitch {
                objectName: "reduceMotionSwitch"
                accessibleName: qsTr("Riduci movimento")
            }
        }
        RowDivider {}
        SettingRow {
            icon: "display"
            tint: "#8e8e93"
            title: qsTr("Notch fisso sul monitor esterno")
            subtitle: qsTr("A computer chiuso il notch apparirà sul monitor esterno.")
            TovrinSwitch {
                objectName: "fakeNotchSwitch"
                accessibleName: qsTr("Notch fisso sul monitor esterno")
                isOn: root.fakeNotchOn
                onToggled: (on) => {
                    root.fakeNotchOn = on
                    if (root.host)
                        root.host.setFakeNotchAtRest(on)
                }
            }
        }
    }

    SettingsGroup {
        title: qsTr("Area di notifica")
        footer: qsTr("Accanto alla goccia compare un cerchio con la percentuale. Dal 90% diventa rosso.")
        SettingRow {
            icon: "gauge.with.dots.needle.67percent"
            tint: "#ff9500"
            title: qsTr("Cosa mostrare")
            subtitle: qsTr("Il limite AI accanto all'icona.")
            TovrinMenu {
                objectName: "usageMenu"
                accessibleName: qsTr("Cosa mostrare")
                title: root.host ? root.host.menuBarUsageTitle : ""
                selection: root.host ? root.host.menuBarUsage : ""
                options: root.host ? root.host.menuBarUsageOptions() : []
                onPicked: (value) => { if (root.host) root.host.menuBarUsage = value }
            }
        }
        RowDivider { visible: hint.visible }
        PermissionHint {
            id: hint
            objectName: "connectHint"
            visible: root.host !== null && root.host.menuBarHint !== ""
            text: root.host ? root.host.menuBarHint : ""
            button: qsTr("Collega")
            onAction: root.host.connectMenuBarTool()
        }
        RowDivider {}
        SettingRow {
            icon: "circle.dashed"
            tint: "#30b0c7"
            title: qsTr("Indicatore")
            subtitle: qsTr("Tacche come nel notch, oppure un anello continuo.")
            TovrinMenu {
                objectName: "styleMenu"
                accessibleName: qsTr("Indicatore")
                enabled: root.hasChoice
                opacity: enabled ? 1 : 0.45
                title: root.host ? root.host.menuBarStyleTitle : ""
                selection: root.host ? root.host.menuBarUsageStyle : ""
                options: root.host ? root.host.menuBarStyleOptions() : []
                onPicked: (value) => root.host.menuBarUsageStyle = value
            }
        }
        RowDivider {}
        SettingRow {
            icon: "circle.lefthalf.filled"
            tint: "#5856d6"
            title: qsTr("Sfondo")
            subtitle: qsTr("Come appare la pillola nella barra.")
            TovrinMenu {
                objectName: "backgroundMenu"
                accessibleName: qsTr("Sfondo")
                enabled: root.hasChoice
                opacity: enabled ? 1 : 0.45
                title: root.host ? root.host.menuBarBackgroundTitle : ""
                selection: root.host ? root.host.menuBarUsageBackground : ""
                options: root.host ? root.host.menuBarBackgroundOptions() : []
                onPicked: (value) => root.host.menuBarUsageBackground = value
            }
        }
    }

    PrioritySettings {
        width: root.width
        navigation: root.navigation
    }
}
