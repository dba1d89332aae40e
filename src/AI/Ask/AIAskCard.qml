import QtQuick
import QtQuick.Layouts
import Quillanthor

// The card of one held ask of the coding agent: where it comes from, what it says, a pulsing
// glow behind the icon and the answers as buttons; an expanded question shows the question panel.
Item {
    id: root
    objectName: "aiAskCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property color askAccent: Qt.rgba(0.85, 0.47, 0.34, 1)

    AIAskCardModel {
        id: ask
        layout: root.layout
    }

    AIQuestionPanel {
        objectName: "aiQuestionPanelSlot"
        anchors.fill: parent
        visible: ask.expanded
        card: root.card
        pending: ask.expandedAsk
        askId: ask.askId
    }

    ColumnLayout {
        objectName: "aiAskCompact"
        visible: !ask.expanded
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Item {
                Layout.preferredWidth: 46
                Layout.preferredHeight: 46
                DiscGlow {
                    anchors.centerIn: parent
                    width: 64
                    height: 64
                    diameter: 40
                    glowRadius: 9
                    color: root.askAccent
                    opacity: 0.3 + 0.2 * Math.sin(2 * Math.PI * root.render.time / 1.8)
                }
                NotificationIcon {
                    anchors.centerIn: parent
                    width: 42
                    height: 42
                    card: root.card
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.rightMargin: ask.closable ? 34 : 0
                spacing: 2
                CardEyebrow {
                    objectName: "aiAskEyebrow"
                    Layout.fillWidth: true
                    text: ask.eyebrow
                }
                Text {
                    objectName: "aiAskBody"
                    Layout.fillWidth: true
                    text: ask.body
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "white"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AskButton {
                objectName: "askTerminal"
                visible: ask.kind !== 2
                symbol: "terminal"
                diameter: 40
                help: qsTr("Nel terminale")
                onActivated: AIAskActions.terminal(ask.askId)
            }
            WideCardButton {
                objectName: "askDeny"
                visible: ask.kind === 0
                Layout.fillWidth: true
                title: qsTr("Nega")
                symbol: "xmark"
                hoverFill: Qt.rgba(1.0, 0.23, 0.19, 1)
                action: function () { AIAskActions.deny(ask.askId) }
            }
            WideCardButton {
                objectName: "askAllow"
                visible: ask.kind === 0
                Layout.fillWidth: true
                title: qsTr("Consenti")
                symbol: "checkmark"
                hoverFill: Qt.rgba(0.2, 0.78, 0.35, 1)
                action: function () { AIAskActions.allow(ask.askId) }
            }
            WideCardButton {
                objectName: "askShowQuestion"
                visible: ask.kind === 1
                Layout.fillWidth: true
                title: qsTr("Mostra domanda")
                symbol: "text.bubble"
                hoverFill: root.askAccent
                action: function () { AIAskActions.expand(ask.askId, true) }
            }
            WideCardButton {
                objectName: "askOpen"
                visible: ask.kind === 2
                Layout.fillWidth: true
                title: qsTr("Apri")
                symbol: "arrow.up.forward.app"
                hoverFill: root.askAccent
                action: function () { AIAskActions.terminal(ask.askId) }
            }
        }
    }

    CardCloseButton {
        objectName: "askClose"
        visible: ask.closable && !ask.expanded
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 11
        anchors.rightMargin: 13
        help: qsTr("Chiudi")
        action: function () { AIAskActions.dismiss(ask.askId) }
    }
}
