import QtQuick
import Quillanthor

// The ink hanging from the notch that drips into an orb (a check mark on it) or into the
// application's glyph. Its time starts when it appears; the breathing follows the absolute clock.
Item {
    id: root
    objectName: "tovrinHero"

    property size notch: Qt.size(190, 32)
    property string symbol
    property color tint: "white"
    property bool logo: false
    property real orbR: 50
    property real logoSide: 112
    property real appeared: OnboardingTicker.uptime
    readonly property real t: OnboardingTicker.uptime - appeared
    readonly property real cx: width / 2
    readonly property real cy: notch.height + 128
    readonly property real g: canvas.grow
    readonly property real wobble: canvas.wobble

    Component.onCompleted: appeared = OnboardingTicker.uptime
    width: 720
    height: notch.height + 128 + orbR + 46

    TovrinHeroItem {
        id: canvas
        anchors.fill: parent
        notch: root.notch
        logo: root.logo
        elapsed: root.t
        absolute: OnboardingTicker.now
    }
    OnboardingShape {
        x: root.cx - width / 2
        width: root.notch.width
        height: root.notch.height
        radius: 10
    }
    Image {
        objectName: "heroGlyph"
        visible: root.logo
        source: "qrc:/Quillanthor/Resources/images/AppGlyph.svg"
        sourceSize: Qt.size(root.logoSide * 2, root.logoSide * 2) // qmllint disable
        smooth: true
        width: root.logoSide
        height: root.logoSide
        x: root.cx - width / 2
        y: root.cy - height / 2
        opacity: canvas.glyphOpacity
        transform: Scale {
            origin.x: root.logoSide / 2
            origin.y: root.logoSide
            xScale: root.g * (1 + 0.008 * root.wobble)
            yScale: root.g * (1 - 0.008 * root.wobble)
        }
    }
    SymbolIconItem {
        objectName: "heroSymbol"
        visible: !root.logo
        // One bounce half a second after it appears.
        readonly property real bounce: root.t > 0.5 && root.t < 0.9 ? Math.sin((root.t - 0.5) / 0.4 * Math.PI) * 0.18 : 0
        width: 44; height: 44; pointSize: 38
        x: root.cx - width / 2
        y: root.cy - height / 2
        scale: 1 + bounce
        name: root.symbol
        color: root.tint
    }
}
