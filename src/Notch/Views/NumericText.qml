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
    readonly property int common: NumericTextMotion.commonLength(roll.previous, roll.text)
    readonly property var cells: NumericTextMotion.cells(roll.previous, roll.text)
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
            text: root.roll.text.substring(0, root.common)
            font: root.font
            color: root.color
        }
        Repeater {
            model: root.cells
            Item {
                id: cell
                required property var modelData
                readonly property bool rolls: modelData.rolls && root.progress < 1
                width: rolls ? incoming.implicitWidth + (outgoing.implicitWidth - incoming.implicitWidth)
                               * Math.max(0, 1 - root.progress) : incoming.implicitWidth
                height: metrics.height

                Text {
                    id: incoming
                    text: cell.modelData.now
                    font: root.font
                    color: root.color
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: cell.rolls ? NumericTextMotion.incomingOffset(root.progress, root.roll.down) * cell.height : 0
                    opacity: cell.rolls ? Math.max(0, Math.min(1, root.progress)) : 1
                }
                Text {
                    id: outgoing
                    text: cell.modelData.before
                    visible: cell.rolls
                    font: root.font
                    color: root.color
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: NumericTextMotion.outgoingOffset(root.progress, root.roll.down) * cell.height
                    opacity: Math.max(0, 1 - root.progress)
                }
            }
        }
    }
}
