import QtQuick
import Quillanthor

// The cards the model keeps behind the front card: tucked invisibly under it while collapsed,
// laid out in a column below it when expanded, where a click opens one.
Item {
    id: root
    objectName: "deskStackColumn"

    required property NotchLayers layers
    property bool expanded: false
    property rect front
    property real cardScale: 1
    property CardRender render
    readonly property StackMotion motion: layers.stacks
    readonly property real time: render ? render.time : 0

    enabled: expanded

    Repeater {
        model: root.motion ? root.motion.deskKeys : []
        delegate: StackedCard {
            required property string modelData
            required property int index
            objectName: "deskStackCard" + index
            notification: root.motion.notification(modelData)
            look: root.motion.deskLook(modelData, root.time, root.front, root.cardScale)
            render: root.render
        }
        onItemAdded: (index, item) => item.clicked.connect(
                         () => root.layers.openDeskItem(root.motion.deskIndex(root.motion.deskKeys[index])))
    }
}
