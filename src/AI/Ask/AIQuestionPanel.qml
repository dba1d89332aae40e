import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillanthor

// The open question of a held ask, one step at a time: header, question, options, a free-text
// row that turns into a text box, and for a multiple-choice question a send button.
Item {
    id: root
    objectName: "aiQuestionPanel"

    required property notchNotification card
    required property QtObject pending
    required property string askId

    readonly property color askAccent: Qt.rgba(0.85, 0.47, 0.34, 1)

    AIQuestionPanelModel {
        id: panel
        pending: root.pending
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "questionHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            spacing: 8

            NotificationIcon {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                card: root.card
            }
            CardEyebrow {
                text: root.card.title
                Layout.maximumWidth: 140
            }
            Rectangle {
                objectName: "questionChip"
                visible: panel.header.length > 0
                implicitWidth: chip.implicitWidth + 14
                implicitHeight: chip.implicitHeight + 4
                radius: height / 2
                color: Qt.rgba(0.85, 0.47, 0.34, 0.22)
                Text {
                    id: chip
                    anchors.centerIn: parent
                    text: panel.header
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: root.askAccent
                }
            }
            Text {
                objectName: "questionStep"
                visible: panel.stepText.length > 0
                text: panel.stepText
                font.pixelSize: 11
                font.weight: Font.Bold
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Text {
                objectName: "questionQueued"
                readonly property int queued: root.pending ? AIAskActions.queued() : 0
                visible: queued >= 1
                text: "+" + queued
                font.pixelSize: 10
                font.weight: Font.Bold
                color: root.askAccent
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 4
            }
            AskButton {
                objectName: "questionFold"
                symbol: "chevron.up"
                diameter: 28
                help: qsTr("Richiudi")
                onActivated: AIAskActions.expand(root.askId, false)
            }
            Rectangle {
                objectName: "questionTerminal"
                implicitWidth: terminalLabel.implicitWidth + 24
                implicitHeight: 28
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.14)
                Row {
                    id: terminalLabel
                    anchors.centerIn: parent
                    spacing: 4
                    SymbolIconItem {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 13
                        height: 13
                        pointSize: 11
                        name: "terminal"
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Nel terminale")
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Nel terminale")
                Accessible.description: qsTr("Lascia la domanda al terminale")
                Accessible.onPressAction: AIAskActions.terminal(root.askId)
                MouseArea {
                    id: terminalMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: AIAskActions.terminal(root.askId)
                }
                ToolTip.visible: terminalMouse.containsMouse
                ToolTip.delay: 700
                ToolTip.text: qsTr("Lascia la domanda al terminale")
            }
        }

        Flickable {
            id: scroller
            objectName: "questionScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 10
            ScrollBar.vertical: ScrollBar {}

            function showOther() {
                scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
            }

            ColumnLayout {
                id: content
                x: 20
                width: scroller.width - 40
                spacing: 8

                Text {
                    objectName: "questionText"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 6
                    text: panel.question
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    lineHeight: 1.1
                    color: "white"
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: panel.options
                    delegate: AIQuestionRow {
                        required property var modelData
                        Layout.fillWidth: true
                        option: modelData
                        multi: modelData.multi
                        onActivated: modelData.panel.tap(modelData.number - 1)
                    }
                }
                AIQuestionOtherRow {
                    objectName: "questionOther"
                    visible: !panel.isTyping
                    Layout.fillWidth: true
                    text: panel.otherText
                    onActivated: AIAskActions.typing(root.askId, true)
                }
                Rectangle {
                    objectName: "questionTyping"
                    visible: panel.isTyping
                    Layout.fillWidth: true
                    implicitHeight: typingColumn.implicitHeight + 20
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.07)
                    border.width: 1.5
                    border.color: field.activeFocus ? root.askAccent : Qt.rgba(0.85, 0.47, 0.34, 0.5)

                    ColumnLayout {
                        id: typingColumn
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        TextArea {
                            id: field
                            objectName: "questionField"
                            Layout.fillWidth: true
                            Layout.minimumHeight: 34
                            background: null
                            padding: 0
                            text: panel.otherText
                            placeholderText: qsTr("Scrivi la tua risposta…")
                            Accessible.name: qsTr("Altro…")
                            Accessible.description: placeholderText
                            placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: "white"
                            selectionColor: root.askAccent
                            wrapMode: TextEdit.Wrap
                            onTextChanged: if (text !== panel.otherText) panel.otherText = text
                            Keys.onReturnPressed: event => { event.accepted = panel.handleReturn(event.modifiers) }
                            Keys.onEnterPressed: event => { event.accepted = panel.handleReturn(event.modifiers) }
                            Keys.onEscapePressed: AIAskActions.typing(root.askId, false)
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Item { Layout.fillWidth: true }
                            AISendButton {
                                buttonHeight: 26
                                enabledToSend: panel.canSendTyped
                                onActivated: panel.submitTyped()
                            }
                        }
                    }
                    onVisibleChanged: if (visible) { field.forceActiveFocus(); scroller.showOther() }
                }
            }
        }

        RowLayout {
            objectName: "questionSendRow"
            visible: panel.multi && !panel.isTyping
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Item { Layout.fillWidth: true }
            AISendButton {
                Layout.alignment: Qt.AlignTop
                buttonHeight: 28
                enabledToSend: panel.hasPickedAnswer
                onActivated: panel.sendPicked()
            }
        }
    }
}
