import QtQuick
import QtQuick.Controls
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
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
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

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 700
    ToolTip.text: CardTextMasking.hiddenTextLabel()
}
