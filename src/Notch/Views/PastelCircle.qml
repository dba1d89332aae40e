import QtQuick

// A soft disc behind icons and glyphs: the colour fading from 0.3 to 0.14 opacity top to
// bottom, with a 1 pt ring of the colour at opacity `ring` (none at 0).
Item {
    id: root

    property color color: "white"
    property real diameter: 40
    property real ring: 0

    width: diameter
    height: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.3) }
            GradientStop { position: 1; color: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.14) }
        }
    }
    Rectangle {
        objectName: "pastelRing"
        anchors.fill: parent
        anchors.margins: -0.5
        radius: width / 2
        color: "transparent"
        visible: root.ring > 0
        border.width: 1
        border.color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.ring)
    }
}
