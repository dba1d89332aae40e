import QtQuick

// The step switch: a step comes in from `dx` to the right while it fades in (`amount` 1 is
// invisible, 0 untouched).
Item {
    id: root

    property real amount: 0
    property real dx: 0
    default property alias content: holder.data

    Item {
        id: holder
        width: root.width
        height: root.height
        x: root.dx
        opacity: 1 - root.amount
    }
}
