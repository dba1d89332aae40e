import QtQuick

// Slides a pill in from the left after index × 0.05 s: from 55 % of its size (anchored at its
// leading edge), 10 points to the left and transparent. A wrapper shown from the start does
// nothing. Only the value `shown` is made with counts: the tool bar hands it again on every
// change of the tray, and taking that would slide the pills in anew under the user's pointer.
Item {
    id: root

    property int index: 0
    property bool shown: true
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: 32

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.shown ? 1 : 0
        transform: [
            Scale { origin.x: 0; origin.y: holder.height / 2; xScale: root.shown ? 1 : 0.55; yScale: xScale },
            Translate { x: root.shown ? 0 : -10 }
        ]
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
    }
    SequentialAnimation {
        id: slideIn
        PauseAnimation { duration: root.index * 50 }
        PropertyAction { target: root; property: "shown"; value: true }
    }
    Component.onCompleted: {
        // An assignment drops the binding the value came with.
        const first = shown
        shown = first
        if (!first)
            slideIn.start()
    }
}
