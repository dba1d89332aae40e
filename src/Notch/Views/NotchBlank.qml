import QtQuick

// The notch at rest with nothing to show: a black rounded strip under the camera.
Item {
    id: root
    property real notchWidth: 200
    property real notchHeight: 32
    width: notchWidth + 40
    height: notchHeight + 20

    Rectangle {
        objectName: "notchShape"
        x: (root.width - root.notchWidth) / 2
        y: 0
        width: root.notchWidth
        height: root.notchHeight
        radius: 10
        color: "black"
    }
}
