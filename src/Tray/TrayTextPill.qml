import QtQuick
import QtQuick.Controls
import Quillanthor

// A 32-point capsule with a short semibold title: white with black text at rest, dark with
// white text under the pointer, almost invisible when disabled; it dips on a click.
Item {
    id: root
    objectName: "trayTextPill"

    property string title
    property string help
    property bool enabled: true
    property int reveal: -1
    property var action: function () {}

    readonly property TrayTextPillState state: TrayTextPillState {
        enabled: root.enabled
        onClicked: root.action() // qmllint disable
    }
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: help
    Accessible.onPressAction: root.state.click()
    // Seconds since the pill came on screen, from the card's frame time: a pill drawn after its
    // reveal is over (a one-frame render) shows its title without the animation.
    property real secondsShown: 0
    readonly property bool revealedByTime: TrayRules.revealDone(reveal, secondsShown)
    property bool titleShown: reveal < 0
    property real revealOpacity: titleShown ? 1 : 0
    property real revealScale: titleShown ? 1 : 0.6
    Behavior on revealOpacity { NumberAnimation { duration: 250 } }
    Behavior on revealScale { SpringAnimation { spring: 3; damping: 0.4 } }

    implicitWidth: label.implicitWidth + 22
    implicitHeight: 32
    scale: state.pressed ? 0.96 : 1
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    Rectangle {
        objectName: "trayTextPillFill"
        anchors.fill: parent
        radius: height / 2
        color: !root.enabled ? Qt.rgba(1, 1, 1, 0.08) : root.hovering ? TrayCardSource.rim : "white"
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        font.family: CardStyle.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: !root.enabled ? Qt.rgba(1, 1, 1, 0.4) : root.hovering ? "white" : "black"
        scale: root.revealedByTime ? 1 : root.revealScale
        opacity: root.revealedByTime ? 1 : root.revealOpacity
    }
    SequentialAnimation {
        running: !root.titleShown
        PauseAnimation { duration: TrayRules.revealDelay(Math.max(0, root.reveal)) * 1000 }
        PropertyAction { target: root; property: "titleShown"; value: true }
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
}
