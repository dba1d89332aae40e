import QtQuick
import Quillanthor

// The row's unfold control: a chevron pointing down, turned up while the row is unfolded.
MissedRoundControl {
    id: root
    objectName: "missedStackChevron"

    property bool expanded: false

    help: MissedViewRules.chevronTooltip(expanded)

    Item {
        anchors.fill: parent
        rotation: root.expanded ? 180 : 0
        Behavior on rotation { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
        Repeater {
            model: [-1, 1]
            Rectangle {
                required property int modelData
                x: 5 - width / 2 + modelData * 2.2
                y: 5 - height / 2
                width: 6.5
                height: 2
                radius: 1
                color: "white"
                rotation: modelData * -40
                antialiasing: true
            }
        }
    }
}
