import QtQuick
import Qt5Compat.GraphicalEffects
import Quillanthor

// Shows its children through a card's outline, a NotchCardShape of `radius` and `half`, so a
// card's content never pokes out of the blob's rounded corners. The outline masks the children
// as one layer; the software renderer draws no effects, and there the content's layer is cut to
// the outline on the CPU instead.
Item {
    id: root

    // The shape's corner radius and reference radius (0: radius × 44 / 28), as NotchCardShape.
    property real radius: 0
    property real half: 0
    default property alias content: holder.data
    // Off where the content keeps inside the outline by itself: a masked layer is drawn again
    // for every change inside it.
    property bool maskWanted: true
    // The outline masks the children (false under the software renderer or without corners).
    readonly property bool masked: maskWanted && GraphicsInfo.api !== GraphicsInfo.Software && radius > 0.5
    // Under the software renderer the children's layer is cut to the outline instead.
    readonly property bool cut: maskWanted && GraphicsInfo.api === GraphicsInfo.Software && radius > 0.5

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

        Item {
            id: holder
            anchors.fill: parent
            layer.enabled: root.cut

            OutlineCutItem {
                anchors.fill: parent
                z: 1000000
                visible: root.cut
                radius: root.radius
                half: root.half
            }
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
