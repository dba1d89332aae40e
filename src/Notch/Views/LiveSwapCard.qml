import QtQuick
import Quillanthor

// One of the two cards of a live-tab cross-fade, drawn from its LiveSwapCardLook: the card
// shape with its fill and outline, the content scaled and darkened, the whole tilted about
// its horizontal axis.
Item {
    id: root

    property notchNotification notification
    property liveSwapCardLook look
    property CardRender render
    property bool hasMeetingMonitor: false

    x: look.frame.x
    y: look.frame.y + look.offsetY
    width: look.frame.width
    height: look.frame.height
    opacity: look.opacity
    z: look.above ? 1 : 0
    transform: Rotation {
        origin.x: root.width / 2
        origin.y: root.height / 2
        axis { x: 1; y: 0; z: 0 }
        angle: root.look.tilt
    }

    NotchCardShape {
        anchors.fill: parent
        radius: root.look.radius
        half: root.look.half
        fillColor: Qt.rgba(root.look.fillWhite, root.look.fillWhite, root.look.fillWhite, 1)
        strokeColor: Qt.rgba(1, 1, 1, root.look.outlineOpacity)
        strokeWidth: 0.5
    }
    CardShapeClip {
        anchors.fill: parent
        radius: root.look.radius
        half: root.look.half
        LiveCardContent {
            width: root.look.size.width
            height: root.look.size.height
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2
            scale: root.look.contentScale
            opacity: root.look.contentOpacity
            notification: root.notification
            render: root.render
            hasMeetingMonitor: root.hasMeetingMonitor
        }
        // The content's darkening, as a black veil of the same strength.
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: Math.max(0, -root.look.brightness) * root.look.contentOpacity
        }
    }
}
