import QtQuick
import Quillanthor

// The lock-screen stack: while the lock layout is on, the notifications of the lock screen as
// a pile of at most four cards under the notch (the front one with two peeking below it), or a
// column when expanded, with a "+N altre" badge for the cards that don't fit. A click toggles.
Item {
    id: root
    objectName: "lockStackView"

    required property NotchModel model
    property CardRender render
    // Notification text is hidden on the lock screen (shorter cards).
    property bool textHidden: false

    readonly property var items: model ? model.lockStack : []
    readonly property bool expanded: model ? model.lockStackExpanded : false
    readonly property real cardTop: model ? model.lockCardTop() : 0
    // What each drawn card shows and where: the delegates read nothing else.
    readonly property var cards: {
        const list = []
        const count = StackLayout.lockCardsDrawn(items.length)
        for (let i = 0; i < count; ++i)
            list.push({ notification: items[i].notification, render: render,
                        look: StackLayout.lockCard(i, expanded, textHidden) })
        return list
    }

    Item {
        id: stack
        x: root.width / 2
        y: root.cardTop

        Repeater {
            model: root.cards
            delegate: StackedCard {
                required property var modelData
                required property int index
                objectName: "lockStackCard" + index
                notification: modelData.notification
                look: modelData.look
                render: modelData.render
            }
            onItemAdded: (index, item) => item.clicked.connect(() => root.model.toggleLockStack())
        }
        Rectangle {
            objectName: "lockStackMore"
            readonly property string text: StackLayout.moreText(root.items.length, root.expanded)
            visible: text.length > 0
            x: -width / 2
            y: StackLayout.badgeOffset(root.textHidden)
            width: moreLabel.implicitWidth + 24
            height: moreLabel.implicitHeight + 10
            radius: height / 2
            color: "black"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
            Text {
                id: moreLabel
                anchors.centerIn: parent
                text: parent.text
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }
    }
}
