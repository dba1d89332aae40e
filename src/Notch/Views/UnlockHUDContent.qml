import QtQuick
import Quillanthor

// The unlock HUD: a closed padlock on a white disc until the click time, then the shackle springs
// open, the disc turns green and glows, and "SBLOCCATO" runs round it in a slowly turning ring.
// Every frame recomputes everything from the two times.
Item {
    id: content
    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true
    objectName: "unlockHUDContent"

    // Frame time and unlock click time on one clock, in seconds.
    property real time: 0
    property real clickTime: 0
    // Slows the animation down; below 1 counts as 1.
    property real timeScale: 1
    // The screen is locked (the drawing follows the two times alone).
    property bool locked: false
    readonly property unlockLook look: HUDStyle.unlock(time, clickTime, timeScale)

    Item {
        anchors.centerIn: parent
        width: 40
        height: 40

        DiscGlow {
            objectName: "unlockGlow"
            anchors.centerIn: parent
            diameter: 40
            glowRadius: 8
            color: content.look.disc
            opacity: content.look.shadowOpacity
            visible: opacity > 0
            Behavior on opacity { enabled: content.animated; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
        }
        PastelCircle {
            objectName: "unlockDisc"
            anchors.centerIn: parent
            diameter: 40
            color: content.look.disc
            ring: content.look.ring
            Behavior on color { enabled: content.animated; ColorAnimation { duration: 250; easing.type: Easing.OutQuad } }
            Behavior on ring { enabled: content.animated; NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
        }
    }
    LockGlyph {
        objectName: "lockGlyph"
        anchors.centerIn: parent
        width: 30
        height: 34
        lift: content.look.lift
        scale: content.look.lockScale
    }
    CircularText {
        objectName: "unlockRing"
        anchors.centerIn: parent
        text: HUDStyle.unlockRingText
        radius: 35
        rotation: content.look.textRotation
        opacity: content.look.textProgress
        scale: 0.9 + 0.1 * content.look.textProgress
        visible: opacity > 0
    }
}
