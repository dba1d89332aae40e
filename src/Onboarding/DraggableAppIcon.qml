import QtQuick
import QtQuick.Controls
import Quillanthor

// The application's icon, floating gently; under the pointer it stops and grows a little.
// Dragging it offers the application's own file.
Item {
    id: root

    property real size: 50
    // The application's own file, offered by a drag.
    property url url

    width: size
    height: size
    Image {
        id: icon
        width: root.size
        height: root.size
        source: "qrc:/Quillanthor/Resources/images/AppGlyph.svg"
        sourceSize: Qt.size(root.size * 2, root.size * 2) // qmllint disable
        y: area.containsMouse ? 0 : Math.sin(OnboardingTicker.now * 2.6) * 2.5
        scale: area.containsMouse ? 1.1 : 1
        Behavior on scale { SpringAnimation { spring: 5; damping: 0.4 } }
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: { "text/uri-list": root.url.toString() } // qmllint disable
        Drag.active: area.drag.active
    }
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Trascinami nell'elenco")
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        drag.target: icon
        onReleased: { icon.x = 0 }
    }
    ToolTip.visible: area.containsMouse && !area.drag.active
    ToolTip.delay: 700
    ToolTip.text: qsTr("Trascinami nell'elenco")
}
