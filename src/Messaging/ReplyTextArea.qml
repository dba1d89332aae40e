import QtQuick
import Quillanthor

// The text part of a reply: a one-line field on a capsule while editing or sending, "Inviato a"
// and the name once sent, the failure text in red once it failed. Return and Escape go out as
// `submitted` and `cancelled`; the field keeps its draft until the owner clears it.
Item {
    id: area

    property int state: 0
    property string failureText
    property string prompt
    property string targetName
    property real fieldHeight: 40
    property real padding: 16
    property real fillOpacity: 0.12
    property real textSize: 13.5
    property real sentTextSize: 12.5
    property alias draft: input.text
    readonly property alias fieldFocused: input.activeFocus

    signal submitted()
    signal cancelled()

    function takeFocus() {
        input.forceActiveFocus()
    }

    implicitHeight: fieldHeight
    height: fieldHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, area.fillOpacity)
    }
    TextInput {
        id: input
        objectName: "replyField"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: area.padding
        anchors.rightMargin: area.padding
        anchors.verticalCenter: parent.verticalCenter
        visible: area.state === 0 || area.state === 1
        enabled: area.state !== 1
        clip: true
        color: "white"
        selectionColor: Qt.rgba(1, 1, 1, 0.3)
        cursorDelegate: Rectangle { width: 1.5; color: "white"; visible: input.cursorVisible } // qmllint disable
        font.family: CardStyle.fontFamily
        font.pointSize: area.textSize * 0.75
        Keys.onReturnPressed: area.submitted()
        Keys.onEnterPressed: area.submitted()
        Keys.onEscapePressed: area.cancelled()
        // Read as the reply field, named for whom it writes to; the placeholder is its description.
        Accessible.role: Accessible.EditableText
        Accessible.name: area.targetName.length > 0 ? qsTr("Rispondi a %1").arg(area.targetName) : qsTr("Rispondi")
        Accessible.description: area.prompt

        Text {
            objectName: "replyPlaceholder"
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text.length === 0
            text: area.prompt
            font: input.font
            color: Qt.rgba(1, 1, 1, 0.4)
            elide: Text.ElideRight
        }
    }
    Text {
        objectName: "replySentText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: area.padding
        anchors.rightMargin: area.padding
        anchors.verticalCenter: parent.verticalCenter
        visible: area.state === 2
        text: ReplyViewStyle.sentText(area.targetName)
        font.family: CardStyle.fontFamily
        font.pointSize: area.sentTextSize * 0.75
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.75)
        elide: Text.ElideRight
    }
    Text {
        objectName: "replyFailureText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: area.padding
        anchors.rightMargin: area.padding
        anchors.verticalCenter: parent.verticalCenter
        visible: area.state === 3
        text: area.failureText
        font.family: CardStyle.fontFamily
        font.pointSize: 11.5 * 0.75
        font.weight: Font.Medium
        color: ReplyViewStyle.failureRed()
        maximumLineCount: 1
        // One line: shrinks to 80 % before it truncates.
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: 11.5 * 0.8 * 0.75
        elide: Text.ElideRight
    }
}
