import QtQuick
import Quillanthor

// The ruler dial of the setup card: dragged, flung or clicked, it writes the timer's draft only
// through the timer's live and snap operations. The ruler fades out over the outer 12 % of each
// side; the red indicator stands at the top centre.
Item {
    id: dial

    required property PomodoroTimer timer
    // The frame time, seconds since 2001: the snap glide is a function of it.
    property real time: 0

    // A slider to a screen reader: the minutes chosen, one more or one less per step.
    readonly property real value: dial.timer.draftMinutes
    readonly property real minimumValue: 1
    readonly property real maximumValue: 120
    readonly property real stepSize: 1
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Minuti")
    Accessible.onIncreaseAction: dial.timer.snapDraft(Math.min(120, dial.timer.draftMinutes + 1))
    Accessible.onDecreaseAction: dial.timer.snapDraft(Math.max(1, dial.timer.draftMinutes - 1))


    DialRuler {
        id: ruler
        objectName: "dialRuler"
        anchors.fill: parent
        draft: dial.timer ? dial.timer.draft : 25
        snapFrom: dial.timer ? dial.timer.snapFrom : 25
        snapAt: dial.timer ? dial.timer.snapAt : 0
        time: dial.time
    }
    // The indicator's red glow.
    Repeater {
        model: [{"spread": 4, "alpha": 0.18}, {"spread": 2, "alpha": 0.3}]
        Rectangle {
            required property var modelData
            x: (dial.width - width) / 2 // qmllint disable
            y: -modelData.spread
            width: 3 + 2 * modelData.spread
            height: 22 + 2 * modelData.spread
            radius: width / 2
            color: Qt.rgba(PomodoroStyle.red.r, PomodoroStyle.red.g, PomodoroStyle.red.b, modelData.alpha)
        }
    }
    Rectangle {
        objectName: "dialIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: 3
        height: 22
        radius: 1.5
        color: PomodoroStyle.red
    }

    PomodoroDialInput {
        id: input
    }
    MouseArea {
        id: area
        anchors.fill: parent
        property real pressX: 0
        property real lastX: 0
        property real lastTime: 0
        property real velocity: 0
        // The release velocity for the predicted end, points per second.
        onPressed: (mouse) => {
            area.pressX = mouse.x
            area.lastX = mouse.x
            area.lastTime = FrameClock.now()
            area.velocity = 0
            input.dragChanged(0)
        }
        onPositionChanged: (mouse) => {
            const now = FrameClock.now()
            if (now > area.lastTime)
                area.velocity = (mouse.x - area.lastX) / (now - area.lastTime)
            area.lastX = mouse.x
            area.lastTime = now
            input.dragChanged(mouse.x - area.pressX)
        }
        onReleased: (mouse) => input.dragEnded(mouse.x - area.pressX, area.velocity, mouse.x, dial.width)
    }
}
