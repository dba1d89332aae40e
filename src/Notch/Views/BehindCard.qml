import QtQuick
import Quillanthor

// The card that was in front a moment ago, shrinking back behind the new front card: its dark
// shape fades in over the first 35 % while its content fades out. The numbers come from
// LiveCardMotion.behind; `look.frame` is in the parent's coordinates.
Item {
    id: root
    objectName: "behindCard"

    property notchNotification notification
    property behindCardLook look
    property size contentSize
    property CardRender render
    property bool hasMeetingMonitor: false

    x: look.frame.x
    y: look.frame.y
    width: look.frame.width
    height: look.frame.height

    NotchCardShape {
        anchors.fill: parent
        radius: root.look.cornerRadius
        fillColor: Qt.rgba(0.16 * root.look.shapeFade, 0.16 * root.look.shapeFade, 0.16 * root.look.shapeFade, 1)
        strokeColor: Qt.rgba(1, 1, 1, 0.14 * root.look.shapeFade)
        strokeWidth: 0.5
    }
    CardShapeClip {
        anchors.fill: parent
        radius: root.look.cornerRadius
        visible: root.look.contentOpacity > 0.01
        LiveCardContent {
            objectName: "behindContent"
            width: root.contentSize.width
            height: root.contentSize.height
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            scale: root.look.contentScale
            opacity: root.look.contentOpacity
            notification: root.notification
            render: root.render
            hasMeetingMonitor: root.hasMeetingMonitor
        }
    }
}
