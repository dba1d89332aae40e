import QtQuick
import QtQuick.Controls
import Quillanthor

// Every permission the application uses, with its state on this desktop and, where there is one,
// a shortcut to the desktop's settings. Read again whenever the pane is built.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation

    spacing: 28
    Component.onCompleted: SettingsPanes.refreshPrivacy()

    // The window's permission poll: a switch turned or calendars reached elsewhere show here.
    Connections {
        target: root.navigation
        function onPermissionsChanged() { SettingsPanes.refreshPrivacy() }
    }

    SettingsGroup {
        footer: qsTr("Risulta mancante anche se è attivo? Togli Quillanthor con − e aggiungilo di nuovo. Se Automazione non compare o non si imposta, apri un'app di musica: il banner di richiesta comparirà in automatico.")
        Repeater {
            model: SettingsPanes.privacyRows
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                RowDivider { visible: entry.index > 0 }
                SettingRow {
                    objectName: "permissionRow" + entry.index
                    icon: entry.modelData.symbol
                    tint: entry.modelData.tint
                    title: entry.modelData.title
                    subtitle: entry.modelData.detail
                    Row {
                        spacing: 10
                        SymbolIconItem {
                            objectName: "permissionGranted"
                            visible: entry.modelData.state === "granted"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            pointSize: 15
                            name: "checkmark.circle.fill"
                            color: "#34c759"
                            Accessible.name: qsTr("Concesso")
                            HoverHandler { id: grantedHover }
                            ToolTip.visible: grantedHover.hovered
                            ToolTip.delay: 700
                            ToolTip.text: qsTr("Concesso")
                        }
                        Text {
                            objectName: "permissionState"
                            visible: entry.modelData.state !== "granted"
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.stateText
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: entry.modelData.state === "unavailable" ? SettingsPalette.secondary : "#ff9500"
                        }
                        TovrinIconButton {
                            visible: entry.modelData.hasButton
                            symbol: "arrow.up.forward"
                            prominent: entry.modelData.prominent
                            accessibleName: qsTr("Apri le impostazioni del sistema")
                            onClicked: SettingsPanes.openPermission(entry.modelData.action)
                        }
                    }
                }
            }
        }
    }

    SettingsGroup {
        objectName: "messengerGroup"
        title: qsTr("Applicazioni")
        Repeater {
            model: root.host ? root.host.webMessengers : []
            delegate: Column {
                id: messenger
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                RowDivider { visible: messenger.index > 0 }
                WebMessengerRows {
                    objectName: "messenger" + messenger.index
                    width: messenger.width
                    host: root.host // qmllint disable unqualified
                    session: messenger.modelData
                    icon: messenger.index === 0 ? "bubble.left.and.text.bubble.right.fill" : "paperplane.fill"
                    tint: messenger.index === 0 ? "#34c759" : "#007aff"
                }
            }
        }
    }
}
