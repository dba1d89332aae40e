import QtQuick

// A small progress indicator: three dots whose opacity runs along them.
Row {
    id: root
    spacing: 5
    property real phase: 0
    FrameAnimation {
        running: root.visible
        onTriggered: root.phase = (root.phase + frameTime * 1.6) % 3
    }
    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            width: 7
            height: 7
            radius: 3.5
            color: "#8e8e93"
            opacity: 0.3 + 0.7 * Math.max(0, 1 - Math.abs(root.phase - index)) // qmllint disable unqualified
        }
    }
}
