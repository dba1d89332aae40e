import QtQuick
import Quillanthor

// A column of rows the user drags into a new order: each row stands at its slot, the dragged
// one follows the pointer (clamped to the column), and releasing it on another slot emits one
// `move(from, to)`. Items are {id, title} with an `icon` image or a `glyph` on a `tint` tile.
Item {
    id: root

    property var items: []
    property string badge: ""
    signal move(int from, int to)

    // The keyboard's row: Up and Down choose it, Alt with them moves it, as a drag does.
    property string accessibleName: ""
    property int current: 0
    function step(delta, moving) {
        const to = Math.max(0, Math.min(root.items.length - 1, root.current + delta))
        if (to === root.current)
            return
        if (moving)
            root.move(root.current, to)
        root.current = to
    }
    activeFocusOnTab: root.items.length > 0
    Accessible.role: Accessible.List
    Accessible.name: accessibleName
    Keys.onUpPressed: (event) => root.step(-1, event.modifiers & Qt.AltModifier)
    Keys.onDownPressed: (event) => root.step(1, event.modifiers & Qt.AltModifier)

    // The drag state, shared with the rows.
    readonly property ReorderableColumn column: dragState

    width: parent ? parent.width : 560
    height: dragState.height

    ReorderableColumn {
        id: dragState
        count: root.items.length
        rowHeight: 52
        gap: 6
        onMoved: (from, to) => root.move(from, to)
    }

    Repeater {
        model: root.items
        delegate: PriorityRow {
            id: row
            required property var modelData
            required property int index
            readonly property int slot: { dragState.dragging; dragState.target; return dragState.slot(row.index) } // qmllint disable unqualified
            objectName: "priorityRow" + row.index
            x: 8
            y: 8 + (lifted ? dragState.rowY(row.index) : row.restY) // qmllint disable unqualified
            // Rows at rest spring to their slots; the lifted one follows the pointer.
            property real restY: row.slot * (dragState.rowHeight + dragState.gap) // qmllint disable unqualified
            Behavior on restY { SpringAnimation { spring: 3.5; damping: 0.32; epsilon: 0.25 } }
            z: lifted ? 1 : 0
            width: root.width - 16 // qmllint disable
            height: 52
            rank: row.slot + 1
            Accessible.selected: row.index === root.current // qmllint disable unqualified
            badge: row.slot === 0 ? root.badge : "" // qmllint disable unqualified
            title: row.modelData.title
            icon: row.modelData.icon
            glyph: row.modelData.glyph || ""
            tint: row.modelData.tint || ""
            lifted: { dragState.dragging; return dragState.lifted(row.index) } // qmllint disable unqualified

            // The row keeps the pointer from its press on: the pane's scrolling view would
            // otherwise take a quick first movement for a scroll, or scroll along under the drag.
            MouseArea {
                id: drag
                objectName: "rowDragArea"
                property point pressedAt
                function scenePoint(mouse) {
                    return drag.mapToItem(null, mouse.x, mouse.y)
                }
                anchors.fill: parent
                preventStealing: true
                cursorShape: row.lifted ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onPressed: (mouse) => { drag.pressedAt = drag.scenePoint(mouse) }
                onPositionChanged: (mouse) => {
                    const at = drag.scenePoint(mouse)
                    const dx = at.x - drag.pressedAt.x
                    const dy = at.y - drag.pressedAt.y
                    dragState.change(row.index, dy, Math.hypot(dx, dy)) // qmllint disable unqualified
                }
                onReleased: dragState.end(row.index) // qmllint disable unqualified
                onCanceled: dragState.cancel() // qmllint disable unqualified
            }
        }
    }

    Rectangle {
        objectName: "priorityFocusRing"
        visible: root.activeFocus
        x: 8
        y: 8 + root.current * (dragState.rowHeight + dragState.gap)
        width: root.width - 16
        height: 52
        radius: 20
        color: "transparent"
        border.width: 2
        border.color: "#3d8bfd"
    }
}
