import QtQuick
import QtQuick.Layouts
import Quillanthor

// The reactions-mode content of the reply views: six emoji buttons in one row, replaced by
// "Reazione inviata" once the reaction is sent or by the failure text when it failed. It takes
// all the room it is given and sits at its top; `inline` (inside a card's own row) drops the
// outer margins and makes the buttons taller.
Item {
    id: row
    objectName: "reactionRow"

    // The reply's step (0 editing, 1 sending, 2 sent, 3 failed) and a failure's text.
    property int state: host.state
    property string failureText: host.failureText
    // Called with the chosen emoji.
    property var react: function (emoji) { host.react(emoji) }
    property bool inline: false
    // The emoji last pressed; the row never clears it.
    property string chosen: host.chosenEmoji

    readonly property real buttonHeight: inline ? 40 : 30
    readonly property real sideMargin: inline ? 0 : 16
    readonly property real bottomMargin: inline ? 0 : 10
    readonly property bool busy: state === 1

    implicitHeight: buttonHeight + bottomMargin

    // A press: ignored while sending; otherwise marks the emoji and reports it.
    function choose(emoji) {
        if (!ReplyViewStyle.acceptsReaction(row.state))
            return
        row.chosen = emoji
        row.react(emoji) // qmllint disable
    }

    ReplyViewHost {
        id: host
        view: row
    }

    RowLayout {
        objectName: "emojiButtons"
        x: row.sideMargin
        width: row.width - 2 * row.sideMargin
        height: row.buttonHeight
        spacing: 6
        visible: row.state === 0 || row.state === 1
        Repeater {
            model: ReplyViewStyle.emojis()
            EmojiButton {
                required property string modelData
                objectName: "emoji" + modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                emoji: modelData
                busy: row.busy // qmllint disable
                chosen: modelData === row.chosen // qmllint disable
                buttonHeight: row.buttonHeight // qmllint disable
                onActivated: row.choose(modelData) // qmllint disable
            }
        }
    }
    Row {
        objectName: "reactionSent"
        anchors.horizontalCenter: parent.horizontalCenter
        y: (row.buttonHeight - height) / 2
        spacing: 5
        visible: row.state === 2
        MessagingGlyphItem {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            name: "checkmark.circle.fill"
            pointSize: 12
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Reazione inviata")
            font.family: CardStyle.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
    Text {
        objectName: "reactionFailure"
        x: row.sideMargin
        width: row.width - 2 * row.sideMargin
        height: row.buttonHeight
        visible: row.state === 3
        text: row.failureText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: CardStyle.fontFamily
        font.pointSize: 11.5 * 0.75
        font.weight: Font.Medium
        color: ReplyViewStyle.failureRed()
        elide: Text.ElideRight
    }
}
