import QtQuick
import Quillanthor

// "Cancella tutte": soft red text on a faint red capsule with a red outline; it shrinks to 94 %
// when clicked and springs back after 0.12 s, while the list is already cleared.
Item {
    id: root
    objectName: "missedClearButton"

    // The click; the list is cleared before the press feedback ends.
    signal activated()
    property bool pressed: false
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: feedback.restart()

    implicitWidth: label.implicitWidth + 32
    implicitHeight: 34
    width: implicitWidth
    height: implicitHeight
    scale: pressed ? 0.94 : 1
    Behavior on scale { SpringAnimation { spring: 4; damping: 0.35 } }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(MissedViewRules.accentRed.r, MissedViewRules.accentRed.g, MissedViewRules.accentRed.b,
                       root.hovering ? 0.22 : 0.13)
        border.width: 1
        border.color: Qt.rgba(MissedViewRules.accentRed.r, MissedViewRules.accentRed.g, MissedViewRules.accentRed.b,
                              root.hovering ? 0.45 : 0.28)
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Text {
        id: label
        objectName: "missedClearLabel"
        anchors.centerIn: parent
        text: qsTr("Cancella tutte")
        font.family: CardStyle.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: MissedViewRules.softRed
        opacity: root.hovering ? 1 : 0.92
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: feedback.restart()
    }
    // The list is cleared at once; the press feedback plays out after it.
    SequentialAnimation {
        id: feedback
        PropertyAction { target: root; property: "pressed"; value: true }
        ScriptAction { script: root.activated() }
        PauseAnimation { duration: 120 }
        PropertyAction { target: root; property: "pressed"; value: false }
    }
}
