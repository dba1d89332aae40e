import QtQuick
import QtQuick.Controls
import Quillanthor

// One file of the tray, standing in the tilted pile or in the scrollable row and morphing
// between them; a freshly dropped file falls into the pile after its drop delay. Its place,
// size, opacity and tilt come from the card's rules.
Item {
    id: root
    objectName: "trayMorphItem"

    // The card's size and the tray's state.
    property real cardWidth: 344
    property real cardHeight: 216
    property int index: 0
    property int count: 1
    property bool expanded: false
    property bool targeted: false
    property bool lifted: false
    property real rowScroll: 0
    // The item (from TrayItemsModel's roles).
    property string itemId
    property string name
    property var icon
    property bool isPreview: false
    property real tilt: 0
    property real scatterX: 0
    property real scatterY: 0
    property real itemSize: 1
    property bool fresh: false
    property real dropDelay: 0
    property real spin: 1

    property var openAction: function () {}
    property var removeAction: function () {}

    property bool landed: !fresh
    readonly property bool hovering: hit.containsMouse
    property bool trashHover: false

    Accessible.role: Accessible.Button
    Accessible.name: root.expanded ? root.name : qsTr("Mostra i file")
    Accessible.description: root.expanded ? "" : root.name
    Accessible.onPressAction: if (!root.expanded) root.openAction() // qmllint disable

    readonly property int depth: count - 1 - index
    readonly property bool falling: !landed && fresh && !expanded
    readonly property var pile: TrayRules.pile(cardWidth, cardHeight, depth, scatterX, scatterY, itemSize, tilt,
                                                   targeted, lifted)
    readonly property point rowPoint: TrayRules.rowPosition(cardWidth, cardHeight, count, index, rowScroll)
    readonly property real side: expanded ? 70 : 78

    readonly property real centreX: expanded ? rowPoint.x : pile.x
    readonly property real centreY: expanded ? rowPoint.y : pile.y
    readonly property real baseScale: expanded ? (hovering ? 1.06 : 1) : pile.scale
    readonly property real baseOpacity: expanded ? (lifted ? 0.22 : 1) : pile.opacity

    width: side
    height: side
    x: centreX - width / 2
    y: centreY - height / 2 + (falling ? -16 : 0)
    rotation: (expanded ? 0 : pile.rotation) + (falling ? spin * 12 : 0)
    scale: baseScale * (lifted ? 0.9 : 1) * (falling ? 1.14 : 1)
    opacity: falling ? 0 : baseOpacity

    Behavior on x { SequentialAnimation {
        PauseAnimation { duration: Math.min(root.depth, 8) * 35 }
        SpringAnimation { spring: 2.6; damping: 0.32 } } }
    Behavior on y { SpringAnimation { spring: 2.6; damping: 0.32 } }
    Behavior on rotation { SpringAnimation { spring: 2.6; damping: 0.32 } }
    Behavior on scale { SpringAnimation { spring: 3; damping: 0.35 } }
    Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    // A file dropped a moment ago lands after its place in the batch.
    SequentialAnimation {
        running: !root.landed
        PauseAnimation { duration: root.dropDelay * 1000 }
        PropertyAction { target: root; property: "landed"; value: true }
    }

    // The shadow under the picture.
    Rectangle {
        anchors.centerIn: image
        anchors.verticalCenterOffset: root.falling ? 8 : 2
        width: image.width * 0.8
        height: image.height * 0.8
        radius: 8
        color: Qt.rgba(0, 0, 0, root.falling ? 0.3 : 0.5)
        opacity: 0.35
    }
    TrayItemImage {
        id: image
        anchors.fill: parent
        icon: root.icon
        isPreview: root.isPreview
    }

    MouseArea {
        id: hit
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (!root.expanded) root.openAction() // qmllint disable
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: root.expanded ? root.name : qsTr("Mostra i file")
    }

    TrayTrashButton {
        readonly property bool shown: root.expanded && (root.hovering || root.trashHover)
        anchors.centerIn: parent
        scale: shown ? 1 : 0.4
        opacity: shown ? 1 : 0
        enabled: shown
        action: function () { root.removeAction() }
        hoverAction: function (on) { root.trashHover = on }
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
