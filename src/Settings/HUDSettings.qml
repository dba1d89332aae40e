import QtQuick
import Quillanthor

// The notch's own HUDs: volume and brightness (which need the media keys), three further
// indicators, and the style, chosen on two live previews.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    readonly property bool hudOn: root.host ? root.host.systemHUDEnabled : false

    spacing: 28

    SettingsGroup {
        SettingRow {
            icon: "slider.horizontal.3"
            tint: "#ff2d55"
            title: qsTr("Volume e luminosità nel notch")
            subtitle: qsTr("Il livello compare nel notch.")
            TovrinSwitch {
                objectName: "hudSwitch"
                accessibleName: qsTr("Volume e luminosità nel notch")
                isOn: root.hudOn
                onToggled: (on) => { if (root.host) root.host.systemHUDEnabled = on }
            }
        }
        PaneHint {
            objectName: "accessibilityHint"
            visible: root.hudOn && root.host !== null && !root.host.mediaKeysActive
            // The keys are taken through the X server; no permission or settings page decides it.
            text: qsTr("Non attivo: i tasti del volume e della luminosità si possono prendere solo in una sessione X11 o XWayland.")
        }
    }

    SettingsGroup {
        title: qsTr("Altri indicatori")
        footer: qsTr("Funziona con la maggior parte dei monitor USB-C, Thunderbolt e DisplayPort.")
        SettingRow {
            icon: "display"
            tint: "#007aff"
            title: qsTr("Monitor esterni")
            subtitle: qsTr("Luminosità del monitor sotto il mouse.")
            DefaultsSwitch {
                objectName: "externalBrightnessSwitch"
                accessibleName: qsTr("Monitor esterni")
                key: "externalBrightnessHUD"
                fallback: true
            }
        }
        RowDivider {}
        SettingRow {
            icon: "capslock.fill"
            tint: "#34c759"
            title: qsTr("Blocco maiuscole")
            subtitle: qsTr("Una goccia con ⇪ quando cambia.")
            DefaultsSwitch {
                objectName: "capsLockSwitch"
                accessibleName: qsTr("Blocco maiuscole")
                key: "capsLockHUD"
                fallback: true
            }
        }
        RowDivider {}
        SettingRow {
            icon: "moon.fill"
            tint: "#5856d6"
            title: qsTr("Full immersion")
            subtitle: qsTr("Non disturbare e le altre modalità.")
            DefaultsSwitch {
                objectName: "focusSwitch"
                accessibleName: qsTr("Full immersion")
                key: "focusHUD"
                fallback: true
            }
        }
    }

    SettingsGroup {
        title: qsTr("Stile")
        footer: qsTr("Al livello massimo l'indicatore si gonfia e rimbalza.")
        Item {
            id: styleArea
            objectName: "styleTiles"
            width: parent.width
            height: tiles.height + 36
            enabled: root.hudOn
            opacity: enabled ? 1 : 0.45
            // The previews run only while the window is open.
            property real time: 0
            FrameAnimation {
                running: root.navigation !== null && root.navigation.isOpen && root.hudOn
                onTriggered: styleArea.time += frameTime
            }
            Row {
                id: tiles
                anchors.centerIn: parent
                spacing: 18
                HUDStyleTile {
                    objectName: "ringTile"
                    title: qsTr("Cerchio")
                    ring: true
                    selected: root.host ? root.host.volumeRing : false
                    notch: root.host ? root.host.notchSize : Qt.size(185, 32)
                    time: styleArea.time
                    onChosen: if (root.host) root.host.volumeRing = true
                }
                HUDStyleTile {
                    objectName: "pillTile"
                    title: qsTr("Pillola")
                    ring: false
                    selected: root.host ? !root.host.volumeRing : false
                    notch: root.host ? root.host.notchSize : Qt.size(185, 32)
                    time: styleArea.time
                    onChosen: if (root.host) root.host.volumeRing = false
                }
            }
        }
    }
}
