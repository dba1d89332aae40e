import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quillanthor

// What the text column shows instead of a message body while text must be hidden: a struck eye
// and three blurred placeholder lines.
Row {
    objectName: "sharingHiddenLine"
    spacing: 6
    height: 15

    Accessible.role: Accessible.StaticText
    Accessible.name: CardTextMasking.hiddenTextLabel()

    SymbolIconItem {
        anchors.verticalCenter: parent.verticalCenter
        name: "eye.slash"
        pointSize: 11
        color: Qt.rgba(1, 1, 1, 0.72)
    }
    Item {
        anchors.verticalCenter: parent.verticalCenter
        width: capsules.width
        height: capsules.height

        Row {
            id: capsules
            objectName: "hiddenCapsules"
            spacing: 5
            // The software renderer draws no effects: there the lines stay sharp.
            visible: GraphicsInfo.api === GraphicsInfo.Software
            Repeater {
                model: [74, 46, 58]
                Rectangle {
                    required property int modelData
                    width: modelData
                    height: 7
                    radius: 3.5
                    color: Qt.rgba(1, 1, 1, 0.26)
                }
            }
        }
        GaussianBlur {
            objectName: "hiddenCapsulesBlur"
            anchors.fill: capsules
            source: capsules
            visible: !capsules.visible
            // A Gaussian of deviation 2.2 pt, sampled out to three deviations; the blur spills
            // past the lines' edges like the text it stands for.
            deviation: 2.2
            radius: 7
            samples: 15
            transparentBorder: true
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 700
    ToolTip.text: CardTextMasking.hiddenTextLabel()
}
