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

    enabled: expanded

    // Each card follows its entry by key and reads the column's motion at the frame time. Tucked
    // under the front card the cards are invisible: none is built until the column opens.
    Repeater {
        model: {
            const list = []
            const keys = root.motion && root.motion.deskShown ? root.motion.deskKeys : []
            for (let i = 0; i < keys.length; ++i)
                list.push({ key: keys[i], motion: root.motion, render: root.render, column: root })
            return list
        }
        delegate: StackedCard {
            required property var modelData
            required property int index
            objectName: "deskStackCard" + index
            notification: modelData.motion.notification(modelData.key)
            look: modelData.motion.deskLook(modelData.key, modelData.render ? modelData.render.time : 0,
                                            modelData.column.front, modelData.column.cardScale)
            render: modelData.render
        }
        onItemAdded: (index, item) => item.clicked.connect(
                         () => root.layers.openDeskItem(root.motion.deskIndex(root.motion.deskKeys[index])))
    }
}
