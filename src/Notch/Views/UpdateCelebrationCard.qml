import QtQuick
import Quillanthor

// The update-installed card: the swatted-beetle scene on its canvas, then "Goditi il nuovo
// aggiornamento" and, smaller, "(Maledetti bug)", revealed together with one tap.
Item {
    id: root
    objectName: "updateCelebrationCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property UpdateCelebrationLayout layout

    Column {
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        UpdateSceneItem {
            objectName: "updateScene"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 140
            height: 54
            sceneTime: root.layout.sceneTime(root.render.time)
            Accessible.ignored: true
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: "updateCelebrationTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.layout.title
            color: Qt.rgba(1, 1, 1, 0.85)
            font.pixelSize: 13
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            opacity: root.layout.textShown ? 1 : 0
            transform: Translate { y: root.layout.textShown ? 0 : 6; Behavior on y { NumberAnimation { duration: 450; easing.type: Easing.OutCubic } } }
            Behavior on opacity { SequentialAnimation { PauseAnimation { duration: 120 } NumberAnimation { duration: 450; easing.type: Easing.OutCubic } } }
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "updateCelebrationFootnote"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.layout.footnote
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
