import QtQuick
import QtQuick.Controls
import Quillanthor

// The wide white capsule of the meeting cards ("Entra", "Partecipa"): under the pointer it turns
// green with white text, and its arrow slides out to the right while a new one slides in.
Item {
    id: button
    objectName: "meetingEnterButton"

    // The caption, already localised.
    property string label
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse
    // The arrows move only on entering hover, never under reduced motion.
    readonly property bool slides: hovering && !MeetingViewRules.motionReduced()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: qsTr("Entra nella riunione")
    Accessible.onPressAction: button.action() // qmllint disable

    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.hovering ? CardStyle.acceptGreen : "white"
        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutQuad } }
    }

    Row {
        anchors.centerIn: parent
        spacing: 8
        Text {
            id: caption
            objectName: "meetingEnterLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            font.family: CardStyle.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: button.hovering ? "white" : "black"
            Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutQuad } }
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            clip: true
            Repeater {
                model: 2
                MeetingGlyphItem {
                    required property int index
                    y: 1.5
                    width: 13
                    height: 13
                    name: "arrow.right"
                    color: caption.color // qmllint disable
                    x: index === 0 ? (button.hovering ? 16 : 0) : (button.hovering ? 0 : -16) // qmllint disable
                    opacity: (index === 0) !== button.hovering ? 1 : 0 // qmllint disable
                    Behavior on x {
                        enabled: button.slides // qmllint disable
                        NumberAnimation { duration: 320; easing.type: Easing.InOutQuad }
                    }
                    Behavior on opacity {
                        enabled: button.slides // qmllint disable
                        NumberAnimation { duration: 320; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.action() // qmllint disable
    }

    ToolTip.visible: hovering
    ToolTip.delay: 700
    ToolTip.text: qsTr("Entra nella riunione")
}
