import QtQuick
import Quillanthor

// The single view that fills a notch panel. Each frame it asks the model for the frame's render
// state and stacks, back to front, the black notch blob and the front card group; the layers of
// later work (leaving card, desk stack, missed glow, HUD, lock-screen stack, drop target) join
// here as their views arrive. It keeps no state of its own between frames.
Item {
    id: root
    objectName: "notchRootView"

    // The notch model (NotchModel) every panel shows.
    property QtObject model
    // Handed on to the cards as their views arrive.
    property var spotify
    property var meetings
    property var tray
    property var trayActions
    property var callActions
    property var aiAskActions
    property var missedActions
    property var replyActions
    // Frames tick on their own; a renderer that sets the frame time itself turns this off.
    property bool live: true
    readonly property NotchFrame frame: frame

    implicitWidth: frame.panelSize.width
    implicitHeight: frame.panelSize.height

    NotchFrame {
        id: frame
        model: root.model
    }

    // Every display frame while something moves, four a second while only a live card shows,
    // paused otherwise (observed model changes still redraw through the frame).
    FrameAnimation {
        running: root.live && frame.needsFrames
        onTriggered: {
            const now = FrameClock.now()
            if (now - frame.time >= frame.minimumInterval)
                frame.advance(now)
        }
    }

    // The panel content, hanging from the top edge: panel points, origin top left.
    Item {
        id: panel
        objectName: "notchPanel"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: frame.panelSize.width
        height: frame.panelSize.height

        NotchBlobItem {
            objectName: "notchBlob"
            x: 0
            y: 0
            width: panel.width
            height: panel.height
            notchRect: frame.renderState.notchRect
            notchRadius: frame.renderState.notchRadius
            blobRect: frame.shaderBlobRect
            blobRadius: frame.renderState.blobRadius
            gooeyness: frame.renderState.gooeyness
            earRadius: frame.renderState.earRadius
            edgeWidth: frame.edgeWidth
            hudRect: frame.renderState.hudRect
            hudRadius: frame.renderState.hudRadius
            hudGoo: frame.renderState.hudGoo
            cardMelt: frame.cardMelt
            drops: frame.renderState.drops
            dropMelt: 6
            tovrinPoint: frame.renderState.tovrinPoint
            tovrinAmount: frame.renderState.tovrinAmount
        }

        FrontCardGroup {
            anchors.fill: parent
            visible: frame.hasCard
            frame: frame
            rootView: root
        }
    }
}
