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
    readonly property var items: layers.model ? layers.model.deskStack : []

    readonly property var cards: {
        const list = []
        for (let i = 0; i < items.length; ++i)
            list.push({ notification: items[i].notification, render: render,
                        look: StackLayout.deskCard(i, expanded, front, cardScale) })
        return list
    }

    enabled: expanded

    Repeater {
        model: root.cards
        delegate: StackedCard {
            required property var modelData
            required property int index
            objectName: "deskStackCard" + index
            notification: modelData.notification
            look: modelData.look
            render: modelData.render
        }
        onItemAdded: (index, item) => item.clicked.connect(() => root.layers.openDeskItem(index))
    }
}
