import QtQuick
import QtQuick.Layouts
import Quillanthor

// The free-text row until the user starts typing: a pencil badge and the text typed so far.
Rectangle {
    id: root

    property string text
    signal activated
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: root.text.length > 0 ? root.text : qsTr("Altro…")
    Accessible.onPressAction: root.activated()

    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: Qt.rgba(1, 1, 1, root.hovering ? 0.13 : 0.07)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12
        AIQuestionBadge {
            content: "symbol"
            symbol: "pencil"
            highlighted: root.hovering
        }
        Text {
            Layout.fillWidth: true
            text: root.text.length > 0 ? root.text : qsTr("Altro…")
            font.pixelSize: 14
            font.weight: Font.Medium
            color: "white"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
}
