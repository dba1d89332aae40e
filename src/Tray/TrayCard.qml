import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quillanthor

// The file tray as a card of 344 × 216 points: the header, the drop zone with its dots, the
// files as a tilted pile or an expanded row, the empty slot, the drag source over the pile, the
// count badge, the status pill, the toolbar and, while a tool runs or its result is shown, the
// job view over all of it. After a send or a drag-out the confirmation replaces the content, and
// the close button at the top right goes with what it would close.
// Everything follows the tray; actions go to the controller's tray actions.
Item {
    id: root
    objectName: "trayCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property TrayCardModel tray: TrayCardModel {}
    readonly property var actions: TrayCardSource.actions
    readonly property bool targeted: TrayCardSource.targeted
    readonly property rect area: TrayRules.contentArea(content.width, content.height)

    function act(name, argument) {
        if (!actions)
            return
        if (argument === undefined)
            actions[name]()
        else
            actions[name](argument)
    }

    TraySentView {
        anchors.fill: parent
        visible: root.tray.finished
        title: root.tray.sentTitle
        detail: root.tray.sentDetail
    }

    Item {
        id: content
        objectName: "trayContent"
        width: 344
        height: 216
        anchors.centerIn: parent
        visible: !root.tray.finished

        TrayDropZone {
            x: root.area.x
            y: root.area.y
            width: root.area.width
            height: root.area.height
            targeted: root.targeted
            dimmed: root.tray.draggingOut
            opacity: root.tray.jobShown ? 0 : (dimmed ? 0.5 : 1)
            scale: root.tray.jobShown ? 0.96 : 1
        }

        Text {
            objectName: "trayHeader"
            x: 20
            y: 25 - height / 2
            text: qsTr("Vassoio")
            font.family: CardStyle.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: "white"
            opacity: root.tray.jobShown ? 0 : 1
        }

        EmptyTraySlot {
            x: root.area.x + (root.area.width - width) / 2
            y: root.area.y + (root.area.height - height) / 2
            visible: root.tray.count === 0
            targeted: root.targeted
        }

        TrayToolBar {
            secondsShown: root.render ? TrayRules.secondsShown(root.card, root.render.time) : 0
            x: 10
            y: content.height - 26 - 16
            width: content.width - 20
            height: 32
            opacity: root.tray.jobShown ? 0 : 1
            enabled: !root.tray.jobShown
        }

        Item {
            id: items
            objectName: "trayItems"
            width: content.width
            height: content.height
            z: 1
            layer.enabled: root.tray.scrollable
            layer.effect: OpacityMask {
                maskSource: Item {
                    width: items.width // qmllint disable
                    height: items.height // qmllint disable
                    Rectangle {
                        x: root.area.x // qmllint disable
                        y: root.area.y - 12 // qmllint disable
                        width: root.area.width // qmllint disable
                        height: root.area.height + 24 // qmllint disable
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 0.06; color: "black" }
                            GradientStop { position: 0.94; color: "black" }
                            GradientStop { position: 1; color: "transparent" }
                        }
                    }
                }
            }

            Repeater {
                model: TrayItemsModel { tray: root.tray.tray } // qmllint disable
                delegate: TrayMorphItem {
                    index: model.trayIndex // qmllint disable
                    itemId: model.itemId // qmllint disable
                    name: model.name // qmllint disable
                    icon: model.icon // qmllint disable
                    isPreview: model.isPreview // qmllint disable
                    tilt: model.tilt // qmllint disable
                    scatterX: model.scatterX // qmllint disable
                    scatterY: model.scatterY // qmllint disable
                    itemSize: model.itemSize // qmllint disable
                    fresh: model.fresh // qmllint disable
                    dropDelay: model.dropDelay // qmllint disable
                    spin: model.spin // qmllint disable
                    z: model.trayIndex // qmllint disable
                    cardWidth: content.width // qmllint disable
                    cardHeight: content.height // qmllint disable
                    count: root.tray.count // qmllint disable
                    expanded: root.tray.expanded // qmllint disable
                    targeted: root.targeted // qmllint disable
                    lifted: root.tray.draggingOut // qmllint disable
                    rowScroll: root.tray.rowScroll // qmllint disable
                    visible: !root.tray.jobShown // qmllint disable
                    openAction: function () { root.act("expand", true) }
                    removeAction: function () { root.act("remove", model.itemId) }
                }
            }
        }

        TrayPileDragSource {
            id: pileSource
            objectName: "trayPileDragSource"
            x: root.area.x
            y: root.area.y
            width: root.area.width
            height: root.area.height
            z: 5000
            visible: !root.tray.expanded && root.tray.count > 0 && !root.tray.finished && !root.tray.jobShown
            enabled: visible
            tray: root.tray.tray // qmllint disable
            onClicked: root.act("expand", true)
            onBegan: if (root.tray.tray && !root.tray.draggingOut) root.tray.tray.isDraggingOut = true // qmllint disable
            onEnded: function (operation) { root.act("dragEnded", operation) }
            HoverHandler { id: pileHover }
            ToolTip.visible: pileHover.hovered && !pileSource.dragging
            ToolTip.delay: 600
            ToolTip.text: pileSource.toolTip
        }

        TrayJobView {
            width: content.width
            height: content.height
            z: 9000
            visible: root.tray.jobShown
            model: root.tray
            saveAction: function () { root.act("saveResult") }
        }

        Rectangle {
            objectName: "trayStatusPill"
            visible: root.tray.statusText.length > 0 && !root.tray.jobShown
            z: 10001
            height: 22
            width: Math.min(statusLabel.implicitWidth + 20, root.area.width - 24)
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.6)
            x: root.area.x + root.area.width / 2 - width / 2
            y: root.area.y + root.area.height - 16 - height / 2
            Text {
                id: statusLabel
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 20)
                text: root.tray.statusText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font.family: CardStyle.fontFamily
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }

        Rectangle {
            objectName: "trayCountBadge"
            visible: root.tray.count >= 2 && !root.tray.jobShown
            readonly property bool away: root.tray.expanded || root.tray.draggingOut
            z: 10000
            height: 22
            width: Math.max(22, badgeLabel.implicitWidth + 12)
            radius: 11
            color: TrayCardSource.rim
            x: root.area.x + root.area.width / 2 + 41 - width / 2
            y: root.area.y + root.area.height / 2 - 37 - height / 2
            scale: away ? 0.4 : 1
            opacity: away ? 0 : 1
            Behavior on scale { SpringAnimation { spring: 3; damping: 0.4 } }
            Behavior on opacity { NumberAnimation { duration: 200 } }
            Text {
                id: badgeLabel
                anchors.centerIn: parent
                text: Number(root.tray.count).toLocaleString(Qt.locale(), "f", 0)
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.bold: true
                color: "white"
            }
        }
    }

    CardCloseButton {
        objectName: "trayClose"
        // Centred 27 pt from the right edge and 25 pt from the top of the card.
        x: root.width - 27 - width / 2
        y: 25 - height / 2
        z: 20000
        visible: !root.tray.finished
        // Not while the card is on its way out.
        enabled: !(root.render && root.render.retracting)
        help: qsTr("Chiudi il vassoio")
        action: function () { root.act("close") }
    }
}
