import QtQuick
import Quillanthor

// The waving hand of the greeting and goodbye cards: 👋🏼 at `size` points, rotating about a point
// near its wrist; still while motion is reduced. Hidden from assistive technologies.
Text {
    id: hand
    objectName: "wavingHand"

    // Glyph size in points.
    property real size: 20
    // Drawn frames move the hand; off for still renders (which then show `stillTime`).
    property bool live: true
    property real stillTime: 0
    property real elapsed: stillTime

    text: "\u{1F44B}\u{1F3FC}"
    font.pixelSize: size
    Accessible.ignored: true
    transform: Rotation {
        origin.x: hand.width * 0.7
        origin.y: hand.height * 0.85
        angle: WavingHandMotion.frameAngle(hand.elapsed)
    }

    FrameAnimation {
        running: hand.live && hand.visible
        onTriggered: hand.elapsed += frameTime
    }
}
