import QtQuick
import Quillanthor

// Text laid round a circle, reading clockwise from twelve o'clock, one character every
// 360 / count degrees; the item's own rotation turns the whole ring.
Item {
    id: circle
    objectName: "circularText"

    property string text
    // Distance of the letters' centres from the centre, in points.
    property real radius: 35
    readonly property var characters: HUDStyle.graphemes(text)

    width: 2 * radius + 20
    height: 2 * radius + 20

    Repeater {
        model: circle.characters
        Text {
            required property int index
            required property string modelData
            text: modelData
            font.family: CardStyle.fontFamily
            // 9.5 pt: pixel sizes are whole, so a 10 pt letter drawn at 95 %.
            font.pixelSize: 10
            scale: 0.95
            font.weight: Font.Bold
            color: Qt.rgba(1, 1, 1, 0.85)
            x: (circle.width - width) / 2
            y: (circle.height - height) / 2 - circle.radius
            transform: Rotation {
                origin.x: width / 2
                origin.y: height / 2 + circle.radius
                angle: 360 / circle.characters.length * index
            }
        }
    }
}
