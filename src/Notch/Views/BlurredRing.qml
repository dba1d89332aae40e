import QtQuick
import Qt5Compat.GraphicalEffects

// A circle filling the item, stroked `lineWidth` wide in `strokeColor` and softened by a blur of
// 0.8 pt where the scene graph draws effects (the software renderer draws it sharp).
Rectangle {
    property real lineWidth: 2
    property color strokeColor: "white"

    radius: width / 2
    color: "transparent"
    border.width: lineWidth
    border.color: strokeColor
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: GaussianBlur {
        deviation: 0.8
        radius: 2
        samples: 5
        transparentBorder: true
    }
}
