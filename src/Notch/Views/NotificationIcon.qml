import QtQuick
import Quillanthor

// A card's icon filling its frame (cards give 42 × 42 pt): the application's image drawn 20 %
// larger than the frame, or a tinted tile with continuous corners and a white symbol.
Item {
    id: root

    // The card whose icon is drawn.
    required property notchNotification card

    implicitWidth: 42
    implicitHeight: 42

    NotificationIconItem {
        objectName: "iconTile"
        anchors.fill: parent
        card: root.card
        scale: isImage ? 1.2 : 1
    }
}
