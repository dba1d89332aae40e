import QtQuick
import Quillanthor

// The confirmation of a sent feedback message: the scene on its canvas, then "Messaggio inviato"
// and the kind's thank-you line, revealed together with one tap.
Item {
    id: root
    objectName: "feedbackSentCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property FeedbackSentLayout layout

    Column {
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        FeedbackSceneItem {
            objectName: "feedbackScene"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 72
            isBug: root.layout.isBug
            sceneTime: root.layout.sceneTime(root.render.time)
            Accessible.ignored: true
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: "feedbackSentTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.layout.title
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 13
            font.weight: Font.DemiBold
            opacity: root.layout.textShown ? 1 : 0
            transform: Translate { y: root.layout.textShown ? 0 : 6; Behavior on y { NumberAnimation { duration: 450; easing.type: Easing.OutCubic } } }
            Behavior on opacity { SequentialAnimation { PauseAnimation { duration: 120 } NumberAnimation { duration: 450; easing.type: Easing.OutCubic } } }
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "feedbackSentThanks"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.layout.thankYou
            color: Qt.rgba(1, 1, 1, 0.5)
            // 11.5 pt of the design: pixel sizes are whole, so in points at 96 dpi.
            font.pointSize: 11.5 * 0.75
            font.weight: Font.Medium
            opacity: root.layout.textShown ? 1 : 0
            transform: Translate { y: root.layout.textShown ? 0 : 6; Behavior on y { NumberAnimation { duration: 450; easing.type: Easing.OutCubic } } }
            Behavior on opacity { SequentialAnimation { PauseAnimation { duration: 300 } NumberAnimation { duration: 450; easing.type: Easing.OutCubic } } }
        }
    }
}
