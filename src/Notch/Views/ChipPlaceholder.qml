import QtQuick
import Quillanthor

// Where a chip of a later subsystem goes (the join chip) while this build lacks its view: a
// faint empty capsule of the chip's size, so the layout's spot shows without pretending to be
// the control.
Item {
    objectName: "chipPlaceholder"

    // The chip's caption, which only sizes the capsule (a 9 pt symbol, 4 pt, the caption in
    // 11 pt semibold, 9 pt of padding on each side, 20 pt high).
    property string label

    implicitWidth: 9 + 9 + 4 + measure.implicitWidth + 9
    implicitHeight: 20

    Text {
        id: measure
        visible: false
        text: parent.label
        font.family: CardStyle.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.1)
    }
}
