import QtQuick
import Quillanthor

// A preset chip of the setup card: "N min" on a capsule, red while it stands for the chosen
// minutes; a click starts a session of its length.
Item {
    id: chip

    property int minutes: 25
    property bool highlighted: false
    property var action: function () {}
    readonly property bool hovering: mouse.containsMouse

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("%1 min").arg(minutes)
    Accessible.checkable: true
    Accessible.checked: highlighted
    Accessible.onPressAction: chip.action() // qmllint disable

    implicitHeight: 30

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.highlighted
            ? Qt.rgba(PomodoroStyle.red.r, PomodoroStyle.red.g, PomodoroStyle.red.b, chip.hovering ? 0.55 : 0.40)
            : Qt.rgba(1, 1, 1, chip.hovering ? 0.22 : 0.12)
        border.width: 1
        border.color: chip.highlighted
            ? Qt.rgba(PomodoroStyle.red.r, PomodoroStyle.red.g, PomodoroStyle.red.b, 0.9) : "transparent"
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
    }
    Text {
        anchors.centerIn: parent
        text: qsTr("%1 min").arg(chip.minutes)
        font.family: CardStyle.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "white"
        maximumLineCount: 1
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.action() // qmllint disable
    }
}
