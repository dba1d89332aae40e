import QtQuick
import Quillanthor

// A card's icon filling its frame (cards give 42 × 42 pt): the application's image drawn 20 %
// larger than the frame, or a tinted tile with a white symbol.
Item {
    id: root

    // The card (a NotchNotification).
    property var notification

    implicitWidth: 42
    implicitHeight: 42

    NotificationIconItem {
        anchors.fill: parent
        notification: root.notification
        scale: isImage ? 1.2 : 1
    }
}
