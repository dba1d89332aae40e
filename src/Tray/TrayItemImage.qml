import QtQuick
import Quillanthor

// A file's picture: its icon fitted into the frame, or its thumbnail in a rounded, outlined
// frame; the thumbnail cross-fades over the icon when it arrives.
Item {
    id: root
    property var icon
    property bool isPreview: false

    TrayImageItem {
        anchors.fill: parent
        image: root.icon
        preview: root.isPreview
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
