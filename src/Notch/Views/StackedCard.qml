import QtQuick
import Quillanthor

// One card of the lock-screen stack or of the desk column: the notification card on a black
// panel with continuous corners, dimmed behind the front card, outlined in white.
Item {
    id: root

    property notchNotification notification
    property stackCardLook look
    property CardRender render
    signal clicked()

    // A card of the stack: its application and title (the front card hides them as it does).
    Accessible.role: Accessible.Button
    Accessible.name: notification.appName
    Accessible.ignored: !look.clickable
    Accessible.onPressAction: if (look.clickable) root.clicked()

    x: look.frame.x
    y: look.frame.y
    width: look.frame.width
    height: look.frame.height
    opacity: look.opacity
    z: look.z
    transform: Scale {
        origin.x: root.width / 2
        origin.y: 0
        xScale: root.look.scaleX
        yScale: root.look.scaleY
    }

    NotchCardShape {
        anchors.fill: parent
        radius: StackLayout.cornerRadius
        fillColor: "black"
    }
    CardShapeClip {
        anchors.fill: parent
        radius: StackLayout.cornerRadius
        LiveCardContent {
            anchors.fill: parent
            notification: root.notification
            render: root.render
        }
    }
    NotchCardShape {
        anchors.fill: parent
        radius: StackLayout.cornerRadius
        fillColor: Qt.rgba(0, 0, 0, root.look.dim)
        strokeColor: Qt.rgba(1, 1, 1, root.look.outline)
        strokeWidth: 1
    }
    TapHandler {
        enabled: root.look.clickable
        onTapped: root.clicked()
    }
}
