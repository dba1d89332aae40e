import QtQuick
import Quillanthor

// The feedback form (category, reply address, message, consent and send) and the maker's links.
Column {
    id: root

    property SettingsHost host
    property SettingsNavigation navigation
    readonly property FeedbackForm form: SettingsPanes.feedback

    spacing: 28

    SettingsGroup {
        title: qsTr("Assistenza")
        footer: root.form.footer

        SettingRow {
            icon: "text.bubble.fill"
            tint: "#007aff"
            title: qsTr("Di cosa si tratta?")
            subtitle: qsTr("Scrivici se qualcosa non funziona.")
            TovrinMenu {
                objectName: "feedbackKindMenu"
                accessibleName: qsTr("Di cosa si tratta?")
                title: root.form.kindTitle
                selection: root.form.kind
                options: root.form.kindOptions
                onPicked: (value) => root.form.kind = value
            }
        }
        RowDivider {}
        Item {
            width: parent.width
            height: 34 + 28
            RowIcon {
                id: atIcon
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                symbol: "at"
                tint: "#30b0c7"
            }
            TextInput {
                id: emailField
                objectName: "feedbackEmail"
                anchors.left: atIcon.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 13
                color: SettingsPalette.primary
                clip: true
                text: root.form.email
                onTextEdited: root.form.email = text
                activeFocusOnTab: true
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("La tua email (facoltativa, per risponderti)")
                Text {
                    visible: emailField.text === ""
                    text: qsTr("La tua email (facoltativa, per risponderti)")
                    font: emailField.font
                    color: SettingsPalette.secondary
                    opacity: 0.6
                }
            }
        }
        RowDivider {}
        Item {
            width: parent.width
            height: 120 + 24
            TextEdit {
                id: messageField
                objectName: "feedbackMessage"
                x: 20
                y: 12
                width: parent.width - 40
                height: 120
                font.pixelSize: 13
                color: SettingsPalette.primary
                wrapMode: TextEdit.Wrap
                clip: true
                text: root.form.message
                activeFocusOnTab: true
                // Tab leaves the message for the next control; it writes no tab.
                Keys.onTabPressed: messageField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: messageField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                Accessible.role: Accessible.EditableText
                Accessible.name: qsTr("Scrivi qui il tuo messaggio…")
                onTextChanged: if (text !== root.form.message) root.form.message = text
            }
            Text {
                x: 20
                y: 12
                visible: root.form.message === ""
                text: qsTr("Scrivi qui il tuo messaggio…")
                font.pixelSize: 13
                color: SettingsPalette.secondary
                    opacity: 0.6
            }
        }
        RowDivider {}
        Item {
            width: parent.width
            height: Math.max(sendButton.height, 20) + 24
            Row {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Rectangle {
                    objectName: "feedbackConsent"
                    width: 16
                    height: 16
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.form.accepted ? SettingsPalette.settingsInk : "transparent"
                    border.width: activeFocus ? 2 : root.form.accepted ? 0 : 1
                    border.color: activeFocus ? "#3d8bfd" : SettingsPalette.secondary
                    Text {
                        anchors.centerIn: parent
                        visible: root.form.accepted
                        text: "✓"
                        font.pixelSize: 11
                        font.bold: true
                        color: SettingsPalette.settingsInkInverse
                    }
                    activeFocusOnTab: true
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: root.form.consentParts[0] + root.form.consentParts[1] + root.form.consentParts[2]
                    Accessible.checkable: true
                    Accessible.checked: root.form.accepted
                    Accessible.onToggleAction: root.form.accepted = !root.form.accepted
                    Accessible.onPressAction: root.form.accepted = !root.form.accepted
                    Keys.onSpacePressed: root.form.accepted = !root.form.accepted
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.form.accepted = !root.form.accepted
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.form.consentParts[0]
                    font.pixelSize: 12
                    color: SettingsPalette.secondary
                }
                Text {
                    objectName: "feedbackPrivacyLink"
                    visible: root.form.consentParts[1] !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.form.consentParts[1]
                    font.pixelSize: 12
                    font.underline: true
                    color: SettingsPalette.primary
                    Accessible.role: Accessible.Link
                    Accessible.name: root.form.consentParts[1]
                    Accessible.onPressAction: SettingsPanes.openUrl(root.form.privacyPolicyURL)
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: SettingsPanes.openUrl(root.form.privacyPolicyURL)
                    }
                }
                Text {
                    visible: root.form.consentParts[1] !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.form.consentParts[2]
                    font.pixelSize: 12
                    color: SettingsPalette.secondary
                }
            }
            TovrinButton {
                id: sendButton
                objectName: "feedbackSend"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: root.form.sendTitle
                prominent: root.form.canSend
                enabled: root.form.canSend
                onClicked: root.form.send()
            }
        }
    }

    SettingsGroup {
        SettingRow {
            icon: "globe"
            tint: SettingsPalette.settingsInk
            title: qsTr("Sito web")
            TovrinIconButton {
                symbol: "arrow.up.forward"
                accessibleName: String(root.form.siteURL)
                onClicked: SettingsPanes.openUrl(root.form.siteURL)
            }
        }
        RowDivider {}
        SettingRow {
            icon: "hand.raised.fill"
            tint: "#007aff"
            title: qsTr("Privacy")
            TovrinIconButton {
                symbol: "arrow.up.forward"
                accessibleName: String(root.form.privacyPolicyURL)
                onClicked: SettingsPanes.openUrl(root.form.privacyPolicyURL)
            }
        }
        RowDivider {}
        SettingRow {
            icon: "doc.text.fill"
            tint: "#8e8e93"
            title: qsTr("Termini d'uso")
            TovrinIconButton {
                symbol: "arrow.up.forward"
                accessibleName: String(root.form.termsURL)
                onClicked: SettingsPanes.openUrl(root.form.termsURL)
            }
        }
    }
}
