import QtQuick
import Quillanthor

// One answer of the invitation chips: a capsule with its word that lightens under the pointer,
// shrinks a little while pressed and fades when another answer was chosen.
Item {
    id: button

    // The button's word, already localised.
    property string title
    property color fill: Qt.rgba(1, 1, 1, 0.14)
    // Drawn faded: another answer was chosen.
    property bool dimmed: false
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: button.activated()

    signal activated()

    opacity: dimmed ? 0.35 : 1
    Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    // The press look: 0.96 while held.
    Item {
        anchors.fill: parent
        scale: mouse.pressed ? 0.96 : 1
        Behavior on scale { NumberAnimation { duration: 100; easing.type: Easing.OutQuad } }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: button.fill
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "white"
            opacity: button.hovering ? 0.1 : 0
            Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
        Text {
            anchors.fill: parent
            text: button.title
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: CardStyle.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.activated()
    }
}
