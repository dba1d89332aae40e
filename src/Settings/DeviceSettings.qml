import QtQuick
import Quillanthor

// The device, Mac battery, connection and phone cards the notch shows, each on its own switch.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28

    SettingsGroup {
        SettingRow {
            icon: "battery.25"
            tint: "#34c759"
            title: qsTr("Avvisi batteria")
            subtitle: qsTr("Al 20%, al 10% e quando si spegne.")
            TovrinSwitch {
                objectName: "deviceBatterySwitch"
                accessibleName: qsTr("Avvisi batteria")
                isOn: root.host ? root.host.deviceBatteryAlertsEnabled : false
                onToggled: (on) => { if (root.host) root.host.deviceBatteryAlertsEnabled = on }
            }
        }
    }

    SettingsGroup {
        id: macGroup
        objectName: "macBatteryGroup"
        title: qsTr("Batteria del computer")
        readonly property bool hasBattery: root.host ? root.host.hasMacBattery : false
        SettingRow {
            objectName: "noBatteryRow"
            visible: !macGroup.hasBattery
            icon: "desktopcomputer"
            tint: "#8e8e93"
            title: qsTr("Nessuna batteria")
            subtitle: qsTr("Questo computer non ha una batteria.")
        }
        Column {
            visible: macGroup.hasBattery
            width: parent.width
            SettingRow {
                icon: "powerplug.fill"
                tint: "#34c759"
                title: qsTr("Alimentatore collegato")
                subtitle: qsTr("Percentuale e tempo alla carica completa.")
                TovrinSwitch {
                    objectName: "macPlugSwitch"
                    accessibleName: qsTr("Alimentatore collegato")
                    isOn: root.host ? root.host.macBatteryPlugEnabled : false
                    onToggled: (on) => root.host.macBatteryPlugEnabled = on
                }
            }
            RowDivider {}
            SettingRow {
                icon: "battery.100percent.bolt"
                tint: "#34c759"
                title: qsTr("Carica completa")
                subtitle: qsTr("Al 100% o al limite di carica.")
                TovrinSwitch {
                    objectName: "macFullSwitch"
                    accessibleName: qsTr("Carica completa")
                    isOn: root.host ? root.host.macBatteryFullEnabled : false
                    onToggled: (on) => root.host.macBatteryFullEnabled = on
                }
            }
            RowDivider {}
            SettingRow {
                icon: "battery.25percent"
                tint: "#ff9500"
                title: qsTr("Batteria scarica")
                subtitle: qsTr("Al 20% e al 10%.")
                TovrinSwitch {
                    objectName: "macLowSwitch"
                    accessibleName: qsTr("Batteria scarica")
                    isOn: root.host ? root.host.macBatteryLowEnabled : false
                    onToggled: (on) => root.host.macBatteryLowEnabled = on
                }
            }
        }
    }

    SettingsGroup {
        title: qsTr("Connessione")
        SettingRow {
            icon: "wifi.slash"
            tint: "#ff3b30"
            title: qsTr("Connessione persa")
            subtitle: qsTr("Wi‑Fi, hotspot o cavo che cade, e quando torna.")
            TovrinSwitch {
                objectName: "connectionSwitch"
                accessibleName: qsTr("Connessione persa")
                isOn: root.host ? root.host.connectionAlertsEnabled : false
                onToggled: (on) => root.host.connectionAlertsEnabled = on
            }
        }
        RowDivider {}
        SettingRow {
            icon: "headphones"
            tint: "#007aff"
            title: qsTr("Dispositivo Bluetooth disconnesso")
            subtitle: qsTr("Cuffie, mouse o tastiera che perdono la connessione.")
            TovrinSwitch {
                objectName: "bluetoothSwitch"
                accessibleName: qsTr("Dispositivo Bluetooth disconnesso")
                isOn: root.host ? root.host.bluetoothDisconnectAlertsEnabled : false
                onToggled: (on) => root.host.bluetoothDisconnectAlertsEnabled = on
            }
        }
    }

    SettingsGroup {
        title: qsTr("Smartphone")
        SettingRow {
            icon: "iphone.gen3"
            tint: "#34c759"
            title: qsTr("Smartphone collegato via cavo")
            subtitle: qsTr("Notifica per dispositivo collegato.")
            TovrinSwitch {
                objectName: "phoneSwitch"
                accessibleName: qsTr("Smartphone collegato via cavo")
                isOn: root.host ? root.host.phoneCableEnabled : false
                onToggled: (on) => root.host.phoneCableEnabled = on
            }
        }
    }
}
