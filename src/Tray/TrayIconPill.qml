import QtQuick
import QtQuick.Controls
import Quillanthor

// A 32-point capsule with a symbol or a drawn glyph. The icon bounces on a click and when the
// pointer enters, can show a done symbol for a moment after a click, pulses while busy (symbols
// only) and grows in after its stagger delay the first time it shows.
Item {
    id: root
    objectName: "trayIconPill"

    property string symbol
    property string glyph
    property string help
    property bool enabled: true
    property string doneSymbol
    property bool fills: false
    // Stagger index of the first reveal; -1: shown at once.
    property int reveal: -1
    property bool busy: false
    property var action: function () {}

    readonly property TrayIconPillState state: TrayIconPillState {
        enabled: root.enabled
        doneSymbol: root.doneSymbol
        hovering: mouse.containsMouse
        onClicked: root.action() // qmllint disable
    }
    // Seconds since the pill came on screen, from the card's frame time: a pill drawn after its
    // reveal is over (a one-frame render) shows its icon without the animation.
    property real secondsShown: 0
    readonly property bool revealedByTime: TrayRules.revealDone(reveal, secondsShown)
    property bool iconShown: reveal < 0
    property real revealOpacity: iconShown ? 1 : 0
    Behavior on revealOpacity { NumberAnimation { duration: 250 } }

    implicitWidth: 42
    implicitHeight: 32

    readonly property color foreground: state.done ? TrayCardSource.ink
                                                   : Qt.rgba(1, 1, 1, root.enabled ? 1 : 0.35)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, root.enabled && root.state.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }

    Item {
        id: icon
        anchors.centerIn: parent
        width: 19
        height: 19
        scale: root.iconShown || root.revealedByTime ? bounceScale : 0.5
        opacity: root.revealedByTime ? 1 : root.revealOpacity
        property real bounceScale: 1

        TrayGlyphView {
            objectName: "trayPillGlyph"
            anchors.fill: parent
            visible: root.glyph.length > 0 && !root.state.done
            glyph: root.glyph
            color: root.foreground
        }
        SymbolIconItem {
            objectName: "trayPillSymbol"
            anchors.centerIn: parent
            visible: root.glyph.length === 0 || root.state.done
            name: root.state.done && root.doneSymbol.length > 0 ? root.doneSymbol : root.symbol
            pointSize: 13
            color: root.foreground
            SequentialAnimation on opacity {
                running: root.busy && root.glyph.length === 0
                loops: Animation.Infinite
                NumberAnimation { to: 0.4; duration: 500 }
                NumberAnimation { to: 1; duration: 500 }
            }
        }
        SequentialAnimation {
            id: bounce
            NumberAnimation { target: icon; property: "bounceScale"; to: 1.18; duration: 140; easing.type: Easing.OutQuad }
            NumberAnimation { target: icon; property: "bounceScale"; to: 1; duration: 300; easing.type: Easing.OutBack }
        }
        Connections {
            target: root.state
            property int lastTaps: 0
            function onChanged() {
                if (root.state.taps !== lastTaps) {
                    lastTaps = root.state.taps
                    bounce.restart()
                }
            }
        }
    }

    SequentialAnimation {
        running: !root.iconShown
        PauseAnimation { duration: TrayRules.revealDelay(Math.max(0, root.reveal)) * 1000 }
        PropertyAction { target: root; property: "iconShown"; value: true }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.state.click()
    }
    ToolTip.visible: mouse.containsMouse && root.help.length > 0
    ToolTip.delay: 600
    ToolTip.text: root.help
    Accessible.name: root.help
    Accessible.role: Accessible.Button
    Accessible.onPressAction: root.state.click()
}
