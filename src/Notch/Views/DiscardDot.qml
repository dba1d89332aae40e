import QtQuick
import Quillanthor

// The dot over a card being pulled away: a red pastel disc with a trash can whose lid opens as
// the pull starts, closes as the card is about to go, and shakes once at the end. Stays round,
// sized from the smaller side of the space it is given.
Item {
    id: dot
    objectName: "discardDot"

    // How far the discard has gone, 0 … 1.
    property real progress: 0
    // How far the dot has grown in, 0 … 1.
    property real appear: 0
    readonly property real side: Math.min(width, height)

    Item {
        anchors.fill: parent
        scale: trash.dotScale(dot.appear)

        PastelCircle {
            anchors.centerIn: parent
            color: CardStyle.discardRed
            diameter: 0.78 * dot.side
            ring: 0.45
        }
        TrashGlyph {
            id: trash
            objectName: "trashGlyph"
            anchors.centerIn: parent
            width: 0.4 * dot.side
            height: 0.4 * dot.side
            open: trash.lidOpening(dot.progress)
            color: Qt.rgba(CardStyle.discardRed.r, CardStyle.discardRed.g, CardStyle.discardRed.b, 0.95)
            transform: Rotation {
                origin.x: 0.2 * dot.side
                origin.y: 0.4 * dot.side
                angle: trash.shakeAngle(dot.progress)
            }
        }
    }
}
