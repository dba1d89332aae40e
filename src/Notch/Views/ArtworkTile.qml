import QtQuick
import Quillanthor

// The artwork on a faint white ground, or a music note while there is none; the picture fades
// in and out as it changes.
Item {
    id: root

    required property MediaCardLayout layout
    // Points of blur over the picture (the video backdrop's).
    property real blur: 0
    // Corner radius of the tile (the video thumbnail's 12 pt); 0: square.
    property real radius: 0

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(1, 1, 1, 0.1)
    }
    SymbolIconItem {
        objectName: "artworkNote"
        anchors.centerIn: parent
        width: 24
        height: 24
        pointSize: 18
        name: "music.note"
        color: Qt.rgba(1, 1, 1, 0.6)
        opacity: root.layout.hasArtwork ? 0 : 1
    }
    ArtworkFillItem {
        objectName: "artworkImage"
        anchors.fill: parent
        visible: root.layout.hasArtwork
        image: root.layout.artwork
        blur: root.blur
        radius: root.radius
        opacity: root.layout.hasArtwork ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
    }
}
