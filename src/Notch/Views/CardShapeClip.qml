import QtQuick
import Qt5Compat.GraphicalEffects
import Quillanthor

// Shows its children through a card's outline, a NotchCardShape of `radius` and `half`, so a
// card's content never pokes out of the blob's rounded corners. The outline masks the children
// as one layer; the software renderer draws no effects, and there the clip is the rectangle.
Item {
    id: root

    // The shape's corner radius and reference radius (0: radius × 44 / 28), as NotchCardShape.
    property real radius: 0
    property real half: 0
    default property alias content: inner.data
    // The outline masks the children (false under the software renderer or without corners).
    readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software && radius > 0.5

    clip: true

    Item {
        id: inner
        anchors.fill: parent
        layer.enabled: root.masked
        layer.smooth: true
        // The effect is a component of its own; it reaches the outline by id.
        layer.effect: OpacityMask {
            maskSource: outline // qmllint disable
        }
    }
    // A plain item, not the painted shape itself: the mask renders it through an effect source,
    // which draws it although it is hidden.
    Item {
        id: outline
        anchors.fill: parent
        visible: false
        NotchCardShape {
            anchors.fill: parent
            radius: root.radius
            half: root.half
            fillColor: "white"
        }
    }
}
