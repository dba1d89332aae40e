import QtQuick
import Quillanthor

// A number drawn from a NumericRoll: the characters that changed slide a line out while the new
// ones slide in from the other side, fading across; the others stand still. A changed cell's
// width moves from the old character's to the new one's.
Item {
    id: root

    property numericRoll roll
    property font font
    property color color: "white"
    // The text drawn once settled.
    readonly property string text: roll.text
    // The beginning that stands still is one text, kerned as such; the rest rolls per character.
    // Strings notify only when they change: the cells are rebuilt per change, not per frame.
    readonly property string previousText: roll.previous
    readonly property int common: NumericTextMotion.commonLength(previousText, text)
    readonly property var cells: NumericTextMotion.cells(previousText, text)
    readonly property real progress: roll.progress

    implicitWidth: row.implicitWidth
    implicitHeight: metrics.height
    width: implicitWidth
    height: implicitHeight

    FontMetrics {
        id: metrics
        font: root.font
    }

    Row {
        id: row
        Text {
            objectName: "numericTextStill"
            text: root.text.substring(0, root.common)
            font: root.font
            color: root.color
        }
        Repeater {
            // The cells carry the view: a delegate reads the roll through it.
            model: root.cells.map(c => ({ now: c.now, before: c.before, rolls: c.rolls, view: root }))
            Item {
                id: cell
                required property var modelData
                readonly property var view: modelData.view
                readonly property real progress: view.progress
                readonly property bool rolls: modelData.rolls && progress < 1
                width: rolls ? incoming.implicitWidth + (outgoing.implicitWidth - incoming.implicitWidth)
                               * Math.max(0, 1 - progress) : incoming.implicitWidth
                height: view.height

                Text {
                    id: incoming
                    text: cell.modelData.now
                    font: cell.view.font
                    color: cell.view.color
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: cell.rolls ? NumericTextMotion.incomingOffset(cell.progress, cell.view.roll.down) * cell.height : 0
                    opacity: cell.rolls ? Math.max(0, Math.min(1, cell.progress)) : 1
                }
                Text {
                    id: outgoing
                    text: cell.modelData.before
                    visible: cell.rolls
                    font: cell.view.font
                    color: cell.view.color
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: NumericTextMotion.outgoingOffset(cell.progress, cell.view.roll.down) * cell.height
                    opacity: Math.max(0, 1 - cell.progress)
                }
            }
        }
    }
}
