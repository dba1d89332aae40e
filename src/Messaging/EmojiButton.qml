import QtQuick
import Quillanthor

// One emoji of the reaction row. A press emits `activated` whatever `busy` says: the row decides
// whether it counts.
Item {
    id: button

    property string emoji
    // A reaction is being sent.
    property bool busy: false
    // This is the emoji being (or last) sent.
    property bool chosen: false
    property real buttonHeight: 30
    readonly property bool hovering: mouse.containsMouse
    // The spinner shows in place of the emoji.
    readonly property bool spinning: chosen && busy

    Accessible.role: Accessible.Button
    Accessible.name: emoji
    Accessible.description: qsTr("Reagisci")
    Accessible.onPressAction: button.activated()

    signal activated()

    implicitHeight: buttonHeight
    height: buttonHeight
    scale: ReplyViewStyle.emojiScale(hovering, busy)
    opacity: ReplyViewStyle.emojiOpacity(busy, chosen)
    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

    Rectangle {
        objectName: "emojiCapsule"
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, ReplyViewStyle.emojiFill(button.chosen, button.hovering))
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
    }
    Text {
        objectName: "emojiText"
        anchors.centerIn: parent
        visible: !button.spinning
        text: button.emoji
        font.family: "Noto Color Emoji"
        font.pixelSize: 17
    }
    NotchSpinner {
        objectName: "emojiSpinner"
        anchors.centerIn: parent
        visible: button.spinning
        size: 14
        lineWidth: 2
        color: "white"
        track: Qt.rgba(1, 1, 1, 0.25)
        period: 0.9
        sweep: function (t) { return 0.3 }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.activated()
    }
}
