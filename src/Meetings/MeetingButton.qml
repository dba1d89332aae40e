import QtQuick
import Quillanthor

// One round control of the meeting card: its symbol on a faint disc that brightens under the
// pointer, filled with `activeColor` while active (a black glyph on white, else white).
Item {
    id: button

    property string symbol
    property bool active: false
    property color activeColor: "white"
    property real diameter: 36
    readonly property bool hovering: mouse.containsMouse
    // What the button does, in words ("Silenzia microfono"); the symbol says it on screen.
    property string accessibleName: ""

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    // A toggle (microphone, sound, sharing) reads as pressed while active.
    property bool toggles: false
    Accessible.checkable: toggles
    Accessible.checked: toggles && active
    Accessible.onPressAction: button.activated()

    signal activated()

    width: diameter
    height: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.active ? button.activeColor : Qt.rgba(1, 1, 1, button.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: 170; easing.type: Easing.OutQuad } }
    }
    MeetingGlyphItem {
        objectName: "meetingButtonGlyph"
        anchors.centerIn: parent
        width: MeetingViewRules.glyphPointSize(button.diameter) * 1.25
        height: width
        name: button.symbol
        color: MeetingViewRules.glyphColor(button.active, button.activeColor)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onPressed: (event) => {
            const r = width / 2, dx = event.x - r, dy = event.y - r
            event.accepted = dx * dx + dy * dy <= r * r
        }
        onClicked: button.activated()
    }
}
