import QtQuick
import Quillanthor

// The two orders the user sets by dragging: the notification applications (the first card goes
// first) and the live tabs (the first is in front).
Column {
    id: root

    property SettingsNavigation navigation

    spacing: 28

    PriorityLists { id: lists }

    Column {
        width: root.width
        spacing: 8
        SettingsGroup {
            objectName: "appPriorityGroup"
            title: qsTr("Priorità delle notifiche")
            SettingRow {
                objectName: "noPriorityApps"
                visible: lists.appRows.length === 0
                icon: "bell.slash"
                tint: "#8e8e93"
                title: qsTr("Ancora nessuna app")
                subtitle: qsTr("Appaiono qui appena mandano una notifica.")
            }
            PriorityColumn {
                objectName: "appColumn"
                accessibleName: qsTr("Priorità delle notifiche")
                visible: lists.appRows.length > 0
                width: root.width
                items: lists.appRows
                badge: qsTr("Prima")
                onMove: (from, to) => lists.moveApp(from, to)
            }
        }
        NotificationAppsDisclaimer {
            navigation: root.navigation
        }
    }

    SettingsGroup {
        objectName: "livePriorityGroup"
        title: qsTr("Priorità delle tab")
        footer: qsTr("La prima sta davanti quando passi sul notch.")
        PriorityColumn {
            objectName: "liveColumn"
            accessibleName: qsTr("Priorità delle tab")
            width: root.width
            items: lists.liveRows
            badge: qsTr("Davanti")
            onMove: (from, to) => lists.moveLiveTab(from, to)
        }
    }
}
