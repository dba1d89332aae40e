import QtQuick
import Quillanthor

// A drawn device picture, fitted into the item: the card's fallback when a device has neither a
// picture nor a symbol.
Item {
    id: root
    objectName: "deviceIllustration"

    // The category's raw value ("mouse" … "generic") and the look ("standard", "ergonomicMouse").
    property string category: "generic"
    property string look: "standard"

    DeviceIllustrationItem {
        anchors.fill: parent
        category: root.category
        look: root.look
    }
}
