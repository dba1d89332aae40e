import QtQuick
import Quillanthor

// The HUD's percentage: a whole number and "%", whose digits roll to a new value, downwards
// when the level went down and upwards otherwise. 12 pt, medium, tabular digits, white at 50 %.
Item {
    id: rolling
    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true
    objectName: "hudPercent"

    property int value: 0
    // The last change lowered the level.
    property bool down: false
    readonly property string text: HUDStyle.percentLabel(value)

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    width: implicitWidth
    height: implicitHeight
    clip: true

    property string previousText
    property real roll: 1

    Text {
        id: leaving
        text: rolling.previousText
        font: current.font
        color: current.color
        anchors.right: parent.right
        y: (rolling.down ? 1 : -1) * rolling.height * rolling.roll
        opacity: 1 - rolling.roll
        visible: rolling.roll < 1
    }
    Text {
        id: current
        objectName: "hudPercentText"
        text: rolling.text
        font.family: CardStyle.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.5)
        anchors.right: parent.right
        y: (rolling.down ? -1 : 1) * rolling.height * (1 - rolling.roll)
        opacity: rolling.roll
    }

    NumberAnimation {
        id: rollAnimation
        target: rolling
        property: "roll"
        from: 0
        to: 1
        duration: 350
        easing.type: Easing.OutBack
        easing.overshoot: 0.8
    }
    onTextChanged: {
        rollAnimation.stop()
        if (animated)
            rollAnimation.start()
        else
            roll = 1
    }
    Component.onCompleted: previousText = text
    onRollChanged: if (roll >= 1) previousText = text
}
