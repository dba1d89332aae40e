import QtQuick
import Quillanthor

// A titled card of rows: the header when `title` is set, the card, the footer when set.
Column {
    id: root

    property string title: ""
    property string footer: ""
    default property alias content: rows.data

    spacing: 10
    width: parent ? parent.width : 560

    GroupHeader {
        visible: root.title !== ""
        title: root.title
    }
    Item {
        objectName: "groupCard"
        width: root.width
        height: rows.implicitHeight
        CardBackground { anchors.fill: parent }
        Column {
            id: rows
            width: parent.width
            spacing: 0
        }
    }
    Text {
        objectName: "groupFooter"
        visible: root.footer !== ""
        x: 4
        width: root.width - 8
        text: root.footer
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsPalette.secondary
    }
}
