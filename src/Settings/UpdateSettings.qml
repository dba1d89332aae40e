import QtQuick
import Quillanthor

// The installed version, the offered release with its install button and notes, automatic
// checks and the check by hand. Everything comes from the application's checker and installer;
// the buttons hand the work to them.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation
    readonly property SettingsUpdates updates: SettingsPanes.updates

    spacing: 28

    SettingsGroup {
        title: qsTr("Aggiornamenti")
        footer: root.updates.moveHint

        SettingRow {
            objectName: "installedRow"
            icon: "app.fill"
            tint: SettingsPalette.settingsInk
            title: qsTr("La tua versione")
            subtitle: qsTr("Versione %1").arg(SettingsPanes.appVersion)
            StatusBadge {
                objectName: "installedBadge"
                visible: opacity > 0
                opacity: root.updates.installedBadge !== "" ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                level: root.updates.installedBadgeLevel
                text: root.updates.installedBadge
            }
        }
        RowDivider {}

        Column {
            objectName: "offeredBlock"
            visible: root.updates.offered
            width: parent ? parent.width : 560
            SettingRow {
                objectName: "offeredRow"
                icon: "sparkles"
                tint: SettingsPalette.settingsInk
                title: qsTr("Quillanthor %1 è disponibile").arg(root.updates.offeredVersion)
                subtitle: root.updates.installStatusText
                TovrinButton {
                    objectName: "installButton"
                    prominent: true
                    text: root.updates.installButtonTitle
                    enabled: root.updates.installButtonEnabled
                    onClicked: root.updates.pressInstall()
                }
            }
            Item {
                objectName: "downloadProgress"
                visible: root.updates.installPhase === "downloading"
                width: parent.width
                height: 4 + 10
                Rectangle {
                    x: 62
                    width: parent.width - 62 - 14
                    height: 4
                    radius: 2
                    color: Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.1)
                    Rectangle {
                        objectName: "downloadFill"
                        width: parent.width * Math.max(0, Math.min(1, root.updates.fraction))
                        height: parent.height
                        radius: 2
                        color: SettingsPalette.settingsInk
                    }
                }
            }
            RowDivider { visible: root.updates.highlights.length > 0 }
            Column {
                objectName: "releaseNotes"
                visible: root.updates.highlights.length > 0
                x: 62
                width: parent.width - 62 - 20
                topPadding: 12
                bottomPadding: 12
                spacing: 9
                Text {
                    text: qsTr("Novità della %1").arg(root.updates.offeredVersion).toUpperCase()
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: SettingsPalette.secondary
                }
                Repeater {
                    model: root.updates.highlights
                    delegate: Row {
                        id: note
                        required property string modelData
                        spacing: 8
                        width: parent ? parent.width : 0
                        SymbolIconItem {
                            y: 3
                            name: "sparkle"
                            pointSize: 9
                            color: SettingsPalette.primary
                        }
                        TextEdit {
                            width: note.width - 17
                            text: note.modelData
                            readOnly: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            selectByMouse: true
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 13
                            color: SettingsPalette.primary
                        }
                    }
                }
            }
            RowDivider {}
        }

        SettingRow {
            objectName: "autoCheckRow"
            icon: "arrow.triangle.2.circlepath"
            tint: "#007aff"
            title: qsTr("Controlla automaticamente")
            subtitle: qsTr("Ogni mezz'ora; se c'è una versione nuova te lo dice il notch.")
            TovrinSwitch {
                objectName: "autoCheckSwitch"
                accessibleName: qsTr("Controlla automaticamente")
                isOn: root.updates.autoCheck
                onToggled: (on) => { root.updates.autoCheck = on }
            }
        }

        Column {
            objectName: "checkBlock"
            visible: !root.updates.offered
            width: parent ? parent.width : 560
            RowDivider {}
            SettingRow {
                objectName: "checkRow"
                icon: "arrow.down.circle.fill"
                tint: SettingsPalette.settingsInk
                title: qsTr("Cerca aggiornamenti")
                subtitle: root.updates.checkStatusText
                TovrinButton {
                    objectName: "checkButton"
                    text: qsTr("Controlla ora")
                    enabled: root.updates.canCheck
                    onClicked: root.updates.checkNow()
                }
            }
        }
    }
}
