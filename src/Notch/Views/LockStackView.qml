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

    // How the stack moves (the notch layers' stacks); nothing is drawn without it.
    property StackMotion motion
    readonly property real time: render ? render.time : 0
    readonly property var items: model ? model.lockStack : []

    Item {
        id: stack
        x: root.width / 2
        y: root.motion ? root.motion.lockTop(root.time) : 0

        // The drawn cards, front first, then those fading out; each follows its entry by key and
        // reads the stack's motion at the frame time.
        Repeater {
            model: {
                const list = []
                const keys = root.motion ? root.motion.lockKeys : []
                for (let i = 0; i < keys.length; ++i)
                    list.push({ key: keys[i], motion: root.motion, render: root.render, textHidden: root.textHidden })
                return list
            }
            delegate: StackedCard {
                required property var modelData
                required property int index
                objectName: "lockStackCard" + index
                notification: modelData.motion.notification(modelData.key)
                look: modelData.motion.lockLook(modelData.key, modelData.render ? modelData.render.time : 0,
                                                modelData.textHidden)
                render: modelData.render
            }
            onItemAdded: (index, item) => item.clicked.connect(() => root.model.toggleLockStack())
        }
        Rectangle {
            objectName: "lockStackMore"
            readonly property string text: StackLayout.moreText(root.items.length, true)
            opacity: root.motion ? root.motion.lockBadgeOpacity(root.time) : 0
            visible: opacity > 0 && text.length > 0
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
