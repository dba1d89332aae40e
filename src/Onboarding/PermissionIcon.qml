import QtQuick
import Quillanthor

// A permission's glyph in white on the cards' pastel disc.
Item {
    id: root

    property int permission: 0
    property real size: 40

    width: size
    height: size
    PastelCircle { diameter: root.size; ring: 0.45; color: "white" }
    SymbolIconItem {
        visible: root.permission !== 2
        anchors.centerIn: parent
        width: root.size * 0.5; height: root.size * 0.5
        pointSize: root.size * 0.42
        name: root.permission === 0 ? "internaldrive.fill" : "accessibility"
        color: "white"
    }
    BluetoothGlyph {
        visible: root.permission === 2
        anchors.centerIn: parent
        width: root.size * 0.24
        height: root.size * 0.44
        color: "white"
    }
}
