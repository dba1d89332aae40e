import QtQuick
import Quillanthor

// A coding tool's icon where its image is missing: its symbol in its tint on a dark rounded
// square, inset 3 pt inside the frame the host gives.
Item {
    id: root

    required property string symbol
    required property color tint
    property bool shadowed: false

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 9
        color: Qt.rgba(0.18, 0.18, 0.18, 1)

        SymbolIconItem {
            anchors.centerIn: parent
            width: 20
            height: 20
            pointSize: 16
            name: root.symbol
            color: root.tint
        }
    }
}
