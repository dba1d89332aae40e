import QtQuick
import Qt5Compat.GraphicalEffects
import Quillanthor

// A coding tool's icon: its picture (the user's icon or its desktop application's) fitted into
// the frame the host gives, with a soft shadow when asked; without a picture, the tool's symbol
// in its tint on a dark rounded square, inset 3 pt inside the frame.
Item {
    id: root

    // The tool's number (AITool); -1 or an unknown number: no picture.
    property int tool: -1
    required property string symbol
    required property color tint
    property bool shadowed: false

    readonly property string pictureSource: root.tool >= 0 ? AIToolIconImages.source(root.tool) : ""

    Image {
        id: picture
        objectName: "aiToolIconImage"
        anchors.fill: parent
        visible: root.pictureSource.length > 0 && status === Image.Ready
        source: root.pictureSource
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        layer.enabled: visible && root.shadowed
        layer.effect: DropShadow {
            color: Qt.rgba(0, 0, 0, 0.45)
            radius: 3
            samples: 7
            horizontalOffset: 0
            verticalOffset: 2
        }
    }

    Rectangle {
        objectName: "aiToolIconTile"
        anchors.fill: parent
        anchors.margins: 3
        visible: !picture.visible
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
