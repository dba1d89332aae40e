import QtQuick
import Quillanthor

// "App": a switch per application that sends notifications, with a search and, past eight
// applications, a button that shows them all.
SettingsGroup {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    title: qsTr("App")
    footer: list.footer

    NotificationAppsList {
        id: list
        host: root.host
        windowOpen: root.navigation ? root.navigation.isOpen : false
    }

    SettingRow {
        objectName: "noAppsRow"
        visible: list.empty
        icon: "app.dashed"
        tint: "#8e8e93"
        title: qsTr("Nessuna app trovata")
        subtitle: qsTr("Serve l'Accesso completo al disco.")
    }
    AppSearchRow {
        objectName: "appSearch"
        visible: !list.empty
        width: root.width
        list: list
    }
    Repeater {
        model: list.empty ? [] : list.rows
        delegate: Column {
            id: entry
            required property var modelData
            width: root.width // qmllint disable
            RowDivider {}
            NotificationAppRow {
                objectName: "appRow"
                width: entry.width
                bundleID: entry.modelData.bundleID
                name: entry.modelData.name
                icon: entry.modelData.icon
                isOn: entry.modelData.isOn
                onToggled: (on) => list.setShown(entry.modelData.bundleID, on)
            }
        }
    }
    RowDivider { visible: list.noMatch }
    Text {
        objectName: "noMatch"
        visible: list.noMatch
        width: root.width
        topPadding: 14
        bottomPadding: 14
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Nessuna app con questo nome")
        font.pixelSize: 12
        color: SettingsPalette.secondary
    }
    RowDivider { visible: list.offersShowAll && !list.noMatch }
    Item {
        visible: list.offersShowAll && !list.noMatch
        width: root.width
        height: showAllButton.height + 20
        TovrinButton {
            id: showAllButton
            objectName: "showAllButton"
            anchors.centerIn: parent
            width: parent.width - 28
            text: list.showAllTitle
            onClicked: list.showAll = !list.showAll
        }
    }
}
