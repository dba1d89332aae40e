import QtQuick
import Quillanthor

// One 50 pt thumbnail: the picture cropped into a rounded tile with a faint rim (a grey tile
// with a placeholder symbol while it loads), the play badge or "GIF" on the front one, a soft
// shadow on the ones behind. A loaded sticker is its picture alone.
Item {
    id: thumb

    // A QImage, or null while loading.
    property var image: null
    property int kind: 0
    property bool front: false
    readonly property bool hasImage: picture.hasImage
    readonly property bool bareSticker: kind === 3 && hasImage
    readonly property string badge: MediaViewStyle.thumbBadge(kind, front, hasImage)

    width: 50
    height: 50

    // The shadow of a thumbnail behind: black at 40 %, about 2 pt soft.
    Repeater {
        model: thumb.front || thumb.bareSticker ? 0 : 2
        Rectangle {
            required property int index
            anchors.centerIn: parent
            width: thumb.width + 2 * (index + 1) // qmllint disable
            height: width
            radius: 9 + index + 1
            color: Qt.rgba(0, 0, 0, 0.2)
        }
    }
    Rectangle {
        objectName: "thumbTile"
        anchors.fill: parent
        radius: 9
        visible: !thumb.bareSticker
        color: Qt.rgba(0.16, 0.16, 0.16, 1)
    }
    MessagingGlyphItem {
        objectName: "thumbPlaceholder"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: !thumb.hasImage
        name: MediaViewStyle.placeholderSymbol(thumb.kind)
        pointSize: 15
        weight: 0.09
        color: Qt.rgba(1, 1, 1, 0.35)
    }
    MediaPictureItem {
        id: picture
        objectName: "thumbPicture"
        anchors.fill: parent
        image: thumb.image
        fit: thumb.kind === 3
        radius: 9
        opacity: hasImage ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
    Rectangle {
        objectName: "thumbRim"
        anchors.fill: parent
        radius: 9
        visible: !thumb.bareSticker
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.14)
        border.width: 0.5
    }
    Rectangle {
        objectName: "thumbPlayBadge"
        anchors.centerIn: parent
        width: 22
        height: 22
        radius: 11
        visible: thumb.badge === "play"
        color: Qt.rgba(0, 0, 0, 0.45)
        MessagingGlyphItem {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 1
            width: 12
            height: 12
            name: "play.fill"
            pointSize: 9
            color: "white"
        }
    }
    Rectangle {
        objectName: "thumbGifBadge"
        x: 4
        y: thumb.height - 4 - height
        width: gifLabel.implicitWidth + 8
        height: gifLabel.implicitHeight + 3
        radius: height / 2
        visible: thumb.badge === "GIF"
        color: Qt.rgba(0, 0, 0, 0.5)
        Text {
            id: gifLabel
            anchors.centerIn: parent
            text: "GIF"
            font.family: CardStyle.fontFamily
            font.pixelSize: 8
            font.weight: Font.Black
            color: "white"
        }
    }
}
