import QtQuick
import Quillanthor

// One earlier message of an unfolded row: a bubble with the text (the sender first, in
// semibold, when it is not the entry's own title) and its time. Messages drop into place one
// after another (only fade in when motion is reduced); how far one has come is `shown`, a
// function of the frame time (MissedMotion.subRowShown), so a frame drawn at a given time shows
// them as the running notch does. A click opens the entry.
Item {
    id: root
    objectName: "missedSubRow"

    // A map with "text" (rich text) and "time".
    property var message: ({})
    // Position among the entry's earlier messages, from 0.
    property int position: 0
    // A click on the bubble.
    signal activated()
    property bool reduceMotion: MissedViewRules.systemReduce
    // 0: not yet on screen, 1: in place.
    property real shown: 1

    height: 36

    Item {
        id: content
        width: parent.width
        height: parent.height
        opacity: root.shown
        y: MissedViewRules.subRowOffset(root.shown, root.reduceMotion)

        Rectangle {
            id: bubble
            objectName: "missedBubble"
            x: 12 + 34 + 12
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(bubbleText.implicitWidth + 24, parent.width - x - 8 - time.implicitWidth - 68 - 12)
            height: 30
            radius: 15
            color: Qt.rgba(1, 1, 1, bubbleMouse.containsMouse ? 0.14 : 0.09)
            Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
            // The top-leading corner is nearly square.
            Rectangle {
                width: 15
                height: 15
                radius: 4
                color: parent.color
            }
            Text {
                id: bubbleText
                objectName: "missedBubbleText"
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.StyledText
                text: root.message.text || ""
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, bubbleMouse.containsMouse ? 0.95 : 0.82)
            }
            Accessible.role: Accessible.Button
            Accessible.name: root.message.text || ""
            Accessible.onPressAction: root.activated()
            MouseArea {
                id: bubbleMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.activated()
            }
        }
        Text {
            id: time
            objectName: "missedSubRowTime"
            anchors.right: parent.right
            anchors.rightMargin: 12 + 68
            anchors.verticalCenter: parent.verticalCenter
            text: root.message.time || ""
            font.family: CardStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.35)
        }
    }
}
