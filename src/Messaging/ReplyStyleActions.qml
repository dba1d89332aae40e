import QtQuick
import QtQuick.Controls
import Quillanthor

// The reply row at the foot of a reply-style chat card. Closed: a wide white "Rispondi" pill and,
// while the card can be answered with a reaction, a round "Reagisci" button. Typing: the field
// grows in on the leading side while the pill shrinks into a round send button. Reactions: the
// inline emoji row. The reply's state, mode and actions come from ReplyViewHost.
Item {
    id: row
    objectName: "replyStyleActions"

    // The reply as the host reads it (a test or a renderer may set these).
    property bool replying: host.replying
    property int state: host.state
    property string failureText: host.failureText
    property int mode: host.mode
    property string targetName: host.targetName
    property string prompt: host.prompt
    property bool reactionsOffered: host.reactionsOffered
    property bool reducedMotion: host.reducedMotion

    property alias draft: textArea.draft
    // Follows `replying` a turn later (at once when the row is built during a reply).
    property bool opened: false
    readonly property bool hovering: pillMouse.containsMouse
    readonly property bool typing: opened && mode === 0
    readonly property bool lit: ReplyViewStyle.pillLit(state, hovering, replying)
    readonly property bool canSend: ReplyViewStyle.canSend(state, draft)
    readonly property string pillIcon: ReplyViewStyle.pillIcon(typing, state, draft)
    readonly property string tooltip: ReplyViewStyle.pillTooltip(typing)
    readonly property bool showsReactions: replying && mode === 1
    readonly property bool showsReactButton: reactionsOffered && !typing
    // The width of "Rispondi" in the pill's font, measured once per process.
    readonly property real labelWidth: ReplyViewStyle.replyLabelWidth()
    readonly property int morphDuration: reducedMotion ? 0 : 420
    // 0 closed … 1 typing, and 0 … 1 for the "Reagisci" button: the pill's size follows these,
    // so a change of the row's own width never animates.
    property real morph: typing ? 1 : 0
    Behavior on morph { NumberAnimation { duration: row.morphDuration; easing.type: Easing.OutCubic } }
    property real reactShown: showsReactButton ? 1 : 0
    Behavior on reactShown { NumberAnimation { duration: row.morphDuration; easing.type: Easing.OutCubic } }

    implicitHeight: 40
    height: 40

    // The pill's press: sends while typing (when there is something to send), else plays the
    // tap and starts the reply.
    function press() {
        if (row.typing) {
            if (row.canSend)
                host.send(row.draft)
            return
        }
        CardStyle.hapticTap()
        host.start()
    }
    function submit() {
        if (row.canSend)
            host.send(row.draft)
    }

    onReplyingChanged: {
        const now = row.replying
        if (!now) {
            row.draft = ""
            textArea.focus = false
        } else {
            host.focusLater(0.45)
        }
        // The row may be gone by the next turn.
        Qt.callLater(function () { if (row) row.opened = row.replying })
    }
    onStateChanged: {
        if (row.state === 0 && row.opened && row.mode === 0)
            host.focusLater(0.08)
    }
    Component.onCompleted: opened = replying

    ReplyViewHost {
        id: host
        view: row
        // Only while the reply is still open.
        onFocusRequested: if (row.replying) textArea.takeFocus()
    }

    ReactionRow {
        objectName: "inlineReactions"
        anchors.fill: parent
        inline: true
        visible: opacity > 0
        opacity: row.showsReactions ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: row.morphDuration } }
        state: row.state
        failureText: row.failureText
    }

    Item {
        objectName: "replyControls"
        anchors.fill: parent
        visible: opacity > 0
        opacity: row.showsReactions ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: row.morphDuration } }

        ReplyTextArea {
            id: textArea
            objectName: "replyTextArea"
            x: 0
            width: Math.max(0, row.width - 48)
            visible: opacity > 0
            opacity: row.typing ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: row.morphDuration } }
            state: row.state
            failureText: row.failureText
            prompt: row.prompt
            targetName: row.targetName
            onSubmitted: row.submit()
            onCancelled: host.cancel()
        }

        // The morphing pill: a wide "Rispondi" capsule, or a 40 pt circle while typing.
        Item {
            id: pill
            objectName: "replyPill"
            readonly property real reactRoom: 48 * row.reactShown
            readonly property real fullWidth: Math.max(40, row.width - reactRoom)
            width: fullWidth + (40 - fullWidth) * row.morph
            height: 40
            x: row.width - reactRoom - width
            readonly property color foreground: row.lit ? "white" : "black"

            Rectangle {
                objectName: "replyPillFill"
                anchors.fill: parent
                radius: height / 2
                color: row.lit ? CardStyle.acceptGreen : "white"
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
            Row {
                anchors.centerIn: parent
                spacing: row.typing ? 0 : 8
                Item {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    MessagingGlyphItem {
                        objectName: "replyPillIcon"
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        visible: row.pillIcon !== "spinner"
                        name: row.pillIcon
                        pointSize: 13
                        color: pill.foreground
                    }
                    NotchSpinner {
                        objectName: "replyPillSpinner"
                        anchors.centerIn: parent
                        visible: row.pillIcon === "spinner"
                        size: 14
                        lineWidth: 2
                        color: "black"
                        track: Qt.rgba(0, 0, 0, 0.25)
                        period: 0.9
                        sweep: function (t) { return 0.3 }
                    }
                }
                Text {
                    objectName: "replyPillLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.typing ? 0 : row.labelWidth
                    opacity: row.typing ? 0 : 1
                    clip: true
                    text: qsTr("Rispondi")
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: pill.foreground
                }
            }
            Accessible.role: Accessible.Button
            Accessible.name: row.tooltip
            Accessible.onPressAction: row.press()
            MouseArea {
                id: pillMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: row.press()
            }
            ToolTip.visible: pillMouse.containsMouse
            ToolTip.delay: 700
            ToolTip.text: row.tooltip
        }

        RoundCardButton {
            objectName: "reactButton"
            anchors.right: parent.right
            visible: opacity > 0
            opacity: row.reactShown
            scale: 0.6 + 0.4 * row.reactShown
            transformOrigin: Item.Right
            symbol: "face.smiling"
            help: qsTr("Reagisci")
            action: function () { host.startReactions() }
        }
    }
}
