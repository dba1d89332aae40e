import QtQuick
import Quillanthor

// The round marker at the left of a question row: the option's number, a tick box, or a symbol.
Item {
    id: root

    // "number", "check" or "symbol".
    property string content: "number"
    property int number: 1
    property bool checked: false
    property string symbol
    property bool highlighted: false

    readonly property color askAccent: Qt.rgba(0.85, 0.47, 0.34, 1)
    readonly property bool ticked: root.content === "check" && root.checked

    implicitWidth: 24
    implicitHeight: 24

    PastelCircle {
        anchors.centerIn: parent
        color: root.askAccent
        diameter: 24
        ring: root.ticked ? 0 : root.highlighted ? 0.7 : 0.45
    }
    Rectangle {
        visible: root.ticked
        anchors.fill: parent
        radius: width / 2
        color: root.askAccent
    }
    Text {
        visible: root.content === "number"
        anchors.centerIn: parent
        text: root.number
        font.pixelSize: 11
        font.weight: Font.Bold
        color: root.askAccent
    }
    SymbolIconItem {
        visible: root.content === "symbol" || root.ticked
        anchors.centerIn: parent
        width: 12
        height: 12
        pointSize: 9.5
        name: root.ticked ? "checkmark" : root.symbol
        color: root.ticked ? "white" : root.askAccent
    }
}
