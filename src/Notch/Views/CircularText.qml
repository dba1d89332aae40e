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

    width: 2 * radius + 20
    height: 2 * radius + 20

    Repeater {
        model: HUDStyle.circularLetters(circle.text, circle.radius)
        Text {
            id: letter
            required property var modelData
            text: letter.modelData.text
            // 9.5 pt: pixel sizes are whole, so a 10 pt letter drawn at 95 %.
            font.family: CardStyle.fontFamily
            font.pixelSize: 10
            scale: 0.95
            font.weight: Font.Bold
            color: Qt.rgba(1, 1, 1, 0.85)
            x: (parent.width - letter.width) / 2
            y: (parent.height - letter.height) / 2 - letter.modelData.radius
            transform: Rotation {
                origin.x: letter.width / 2
                origin.y: letter.height / 2 + letter.modelData.radius
                angle: letter.modelData.angle
            }
        }
    }
}
