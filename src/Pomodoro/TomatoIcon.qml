import QtQuick
import Quillanthor

// The tomato every Pomodoro view draws: our "Pomodoro" picture in its own colours, or its outline
// as a template filled with `color`, fitted into a size × size square.
Item {
    id: tomato

    // Width and height of the square, points.
    property real size: 19
    // True: the picture's own colours; false: a template in `color`.
    property bool original: true
    property color color: "white"

    width: size
    height: size

    Image {
        objectName: "tomatoPicture"
        visible: tomato.original
        anchors.fill: parent
        source: "qrc:/Quillanthor/Resources/images/Pomodoro.svg"
        sourceSize: Qt.size(128, 128) // qmllint disable
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    SymbolIconItem {
        visible: !tomato.original
        anchors.fill: parent
        name: "Pomodoro"
        color: tomato.color
        pointSize: tomato.size
    }
}
