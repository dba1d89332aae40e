import QtQuick
import Quillanthor

// A thin glyph on a pale disc; "custom.bluetooth" draws the Bluetooth rune.
Item {
    id: root

    property string symbol: ""
    property color tint: "black"
    property bool whiteGlyph: false

    width: 34
    height: 34

    PastelCircle {
        color: root.tint
        diameter: 34
        ring: 0.32
    }
    BluetoothGlyph {
        objectName: "bluetoothRune"
        visible: root.symbol === "custom.bluetooth"
        anchors.centerIn: parent
        width: 8
        height: 15
        color: root.tint
    }
    SymbolIconItem {
        objectName: "rowGlyph"
        visible: root.symbol !== "custom.bluetooth"
        anchors.centerIn: parent
        name: visible ? SettingsKit.rowSymbol(root.symbol) : ""
        pointSize: 16
        color: root.tint
    }
}
