import QtQuick
import QtQuick.Controls
import Quillanthor

// The green pill under a card's text that joins the meeting whose link the card carries. Placed
// by the notification card without arguments: it reads its card through MeetingViewHost.
Item {
    id: chip
    objectName: "joinChipView"

    // The chip's text, already localised.
    property string label: qsTr("Partecipa")
    // The link's service (MeetingJoin::Service as a number): decides the tooltip.
    property int service: host.joinService
    // Called on a press; by default the notch's join of the current card.
    property var action: function () { host.join() }
    readonly property bool hovering: mouse.containsMouse
    readonly property string tooltip: MeetingViewRules.joinTooltip(service)

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: tooltip
    Accessible.onPressAction: chip.action() // qmllint disable

    implicitWidth: content.implicitWidth + 18
    implicitHeight: 20

    MeetingViewHost {
        id: host
        view: chip
    }

    Item {
        anchors.fill: parent
        scale: chip.hovering ? 1.05 : 1
        Behavior on scale { SpringAnimation { spring: 6; damping: 0.3; epsilon: 0.002 } }

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: CardStyle.acceptGreen
        }
        // Brightness raised by 0.08 under the pointer.
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "white"
            opacity: chip.hovering ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4
            MeetingGlyphItem {
                anchors.verticalCenter: parent.verticalCenter
                width: 11
                height: 11
                name: "video.fill"
                color: "white"
            }
            Text {
                objectName: "joinChipLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                font.family: CardStyle.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.action() // qmllint disable
    }

    ToolTip.visible: hovering
    ToolTip.delay: 700
    ToolTip.text: tooltip
}
