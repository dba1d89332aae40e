import QtQuick
import Quillanthor

// The miniature screen of the feature tour: a dark desktop with a window, a menu bar and a dock,
// and the notch from which the highlighted feature's card drops, melting out of it and back.
Item {
    id: root
    objectName: "demoScreen"

    property int feature: 0
    property OnboardingModel model

    width: 330
    height: 236

    DemoScreenState {
        id: state
        objectName: "demoScreenState"
        feature: root.feature
        model: root.model
    }
    Component.onCompleted: state.start()
    Connections {
        target: OnboardingTicker
        function onTicked() { state.advance() }
    }

    Canvas {
        id: desktop
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.save()
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, 18, 18)
            ctx.clip()
            ctx.fillStyle = Qt.rgba(0.07, 0.07, 0.07, 1)
            ctx.fillRect(0, 0, width, height)
            const glows = [[Qt.rgba(0.62, 0.62, 0.62, 1), 0.55, 0.30, 170],
                           [Qt.rgba(0.871, 0.561, 0.82, 1), 0.85, 0.90, 170],
                           [Qt.rgba(0.92, 0.92, 0.92, 1), 0.15, 1.0, 210]]
            for (const glow of glows) {
                const x = glow[1] * width, y = glow[2] * height
                const gradient = ctx.createRadialGradient(x, y, 0, x, y, glow[3])
                gradient.addColorStop(0, glow[0])
                gradient.addColorStop(1, Qt.rgba(glow[0].r, glow[0].g, glow[0].b, 0))
                ctx.fillStyle = gradient
                ctx.fillRect(0, 0, width, height)
            }
            ctx.fillStyle = Qt.rgba(1, 1, 1, 0.07)
            ctx.beginPath()
            ctx.roundedRect((width - 170) / 2 - 48, 96, 170, 104, 8, 8)
            ctx.fill()
            ctx.fillStyle = Qt.rgba(0, 0, 0, 0.25)
            ctx.fillRect(0, 0, width, 16)
            const dockWidth = 6 * 18 + 5 * 6 + 12
            const dockX = (width - dockWidth) / 2, dockY = height - 8 - 30
            ctx.fillStyle = Qt.rgba(1, 1, 1, 0.16)
            ctx.beginPath()
            ctx.roundedRect(dockX, dockY, dockWidth, 30, 10, 10)
            ctx.fill()
            for (let i = 0; i <= 5; ++i) {
                const c = CardColors.pastelColor(i / 5)
                ctx.fillStyle = Qt.rgba(c.r, c.g, c.b, 0.9)
                ctx.beginPath()
                ctx.roundedRect(dockX + 6 + i * 24, dockY + 6, 18, 18, 5, 5)
                ctx.fill()
            }
            ctx.restore()
        }
    }

    Item {
        anchors.fill: parent
        clip: true
        DemoMeltItem {
            objectName: "demoMelt"
            anchors.fill: parent
            drop: state.dropFrame
            dropRadius: state.cornerRadius
            dropHidden: state.hidden
            blur: state.blur
        }
        DemoCard {
            objectName: "demoCard"
            visible: !state.hidden && state.shown >= 0
            feature: Math.max(0, state.shown)
            state: state
            model: root.model
            x: state.dropFrame.x + state.dropFrame.width / 2 - width / 2
            y: state.dropFrame.y + state.dropFrame.height / 2 - height / 2
            scale: 0.9 + 0.1 * state.reveal
            opacity: state.reveal
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)
    }
}
