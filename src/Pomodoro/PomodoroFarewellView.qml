import QtQuick
import Quillanthor

// The farewell that replaces the tomato while a stop plays out: a splat after an active session
// was stopped, a hop when a completed card is closed. Every value is a function of the time since
// the farewell began.
Item {
    id: view

    // "splat" or "hop", and when it began (seconds since 2001).
    property string farewell: ""
    property real began: 0
    // The moment drawn, seconds since 2001.
    property real now: 0
    readonly property real t: Math.max(0, now - began)
    readonly property var hopShape: PomodoroStyle.hop(t)
    readonly property var splatShape: PomodoroStyle.splat(t)

    width: 44
    height: 44

    TomatoIcon {
        objectName: "farewellHop"
        visible: view.farewell === "hop"
        size: 19
        anchors.centerIn: parent
        anchors.verticalCenterOffset: view.hopShape.dy
        transform: Scale { origin.x: 9.5; origin.y: 19; xScale: view.hopShape.sx; yScale: view.hopShape.sy }
    }

    Item {
        objectName: "farewellSplat"
        visible: view.farewell === "splat"
        anchors.fill: parent

        TomatoIcon {
            visible: view.splatShape.pressing
            size: 22
            anchors.centerIn: parent
            transform: Scale { origin.x: 11; origin.y: 22; xScale: view.splatShape.sx; yScale: view.splatShape.sy }
        }
        Rectangle {
            visible: !view.splatShape.pressing
            width: view.splatShape.splatWidth
            height: view.splatShape.splatHeight
            radius: height / 2
            x: (parent.width - width) / 2
            y: (parent.height - height) / 2 + 8
            color: PomodoroStyle.red
            opacity: view.splatShape.splatOpacity
        }
        Repeater {
            model: PomodoroStyle.splatDropCount()
            Rectangle {
                required property int index
                readonly property var drop: PomodoroStyle.splatDrop(index, view.t) // qmllint disable
                visible: !view.splatShape.pressing // qmllint disable
                width: drop.diameter
                height: drop.diameter
                radius: width / 2
                x: (view.width - width) / 2 + drop.dx // qmllint disable
                y: (view.height - height) / 2 + drop.dy // qmllint disable
                color: PomodoroStyle.red
                opacity: drop.opacity
            }
        }
        SymbolIconItem {
            visible: !view.splatShape.pressing
            name: "leaf.fill"
            pointSize: 10
            color: PomodoroStyle.green
            width: 12
            height: 12
            x: (view.width - width) / 2 + view.splatShape.leafX
            y: (view.height - height) / 2 + view.splatShape.leafY
            rotation: view.splatShape.leafRotation
            opacity: view.splatShape.leafOpacity
        }
    }
}
