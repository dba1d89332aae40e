import QtQuick
import Quillanthor

// The reply strip under a card being replied to: a one-line field with a round send button in
// text mode, the emoji row in reactions mode. `inline` is the larger variant without outer
// margins. The bar keeps only its draft; the reply's state, mode and actions come from
// ReplyViewHost.
Item {
    id: bar
    objectName: "replyBar"

    property int state: host.state
    property string failureText: host.failureText
    property int mode: host.mode
    property string targetName: host.targetName
    property string prompt: host.prompt
    property bool inline: false

    property alias draft: textArea.draft
    readonly property bool canSend: ReplyViewStyle.canSend(state, draft)
    readonly property real side: inline ? 40 : 30
    readonly property real sideMargin: inline ? 0 : 16
    readonly property real bottomMargin: inline ? 0 : 10

    implicitHeight: side + bottomMargin

    // Return or the send button: sends the draft as typed when it can be sent.
    function submit() {
        if (bar.canSend)
            host.send(bar.draft)
    }
    function focusSoon() {
        host.focusLater(0.08)
    }

    onModeChanged: if (mode === 0) focusSoon()
    onStateChanged: if (state === 0) focusSoon()
    Component.onCompleted: if (mode === 0) focusSoon()

    ReplyViewHost {
        id: host
        view: bar
        onFocusRequested: textArea.takeFocus()
    }

    ReactionRow {
        anchors.fill: parent
        visible: bar.mode === 1
        inline: bar.inline
        state: bar.state
        failureText: bar.failureText
    }

    Item {
        objectName: "replyTextRow"
        x: bar.sideMargin
        width: bar.width - 2 * bar.sideMargin
        height: bar.side
        visible: bar.mode === 0

        ReplyTextArea {
            id: textArea
            width: parent.width - 8 - bar.side
            fieldHeight: bar.side
            padding: bar.inline ? 16 : 12
            fillOpacity: bar.inline ? 0.12 : 0.10
            textSize: bar.inline ? 13.5 : 12.5
            sentTextSize: 12
            state: bar.state
            failureText: bar.failureText
            prompt: bar.prompt
            targetName: bar.targetName
            onSubmitted: bar.submit()
            onCancelled: host.cancel()
        }
        Item {
            id: sendButton
            objectName: "replySendButton"
            anchors.right: parent.right
            width: bar.side
            height: bar.side
            opacity: bar.canSend || bar.state === 1 || bar.state === 2 || bar.inline ? 1 : 0.45
            readonly property color symbolColor: !bar.inline || bar.state === 2 ? "white" : "black"
            Accessible.role: Accessible.Button
            Accessible.name: ReplyViewStyle.pillTooltip(true)
            Accessible.onPressAction: bar.submit()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: bar.state === 2 ? CardStyle.acceptGreen : bar.inline ? "white" : Qt.rgba(0.22, 0.22, 0.22, 1)
            }
            MessagingGlyphItem {
                objectName: "replySendSymbol"
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: bar.state !== 1
                name: bar.state === 2 ? "checkmark" : "arrow.up"
                pointSize: 13
                color: sendButton.symbolColor
            }
            NotchSpinner {
                objectName: "replySendSpinner"
                anchors.centerIn: parent
                visible: bar.state === 1
                size: 14
                lineWidth: 2
                color: sendButton.symbolColor
                track: Qt.rgba(color.r, color.g, color.b, 0.25)
                period: 0.9
                sweep: function (t) { return 0.3 }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: bar.submit()
            }
        }
    }
}
