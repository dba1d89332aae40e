import QtQuick
import Quillanthor

// The plate behind the tray's items: a dark rounded plate with a field of dots that lights up
// under a file drag and fades out after it. Never takes hits.
Item {
    id: root
    objectName: "trayDropZone"

    property bool targeted: false
    property bool dimmed: false

    opacity: dimmed ? 0.5 : 1
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.11)
        clip: true

        TrayDotFieldItem {
            objectName: "trayDotField"
            anchors.fill: parent
            targeted: root.targeted
        }
    }
}
