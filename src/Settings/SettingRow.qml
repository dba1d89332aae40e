import QtQuick
import Quillanthor

// A row: the icon (or an application's image), the title and subtitle, the trailing control.
Item {
    id: root

    property string icon: ""
    property color tint: "black"
    property string appIcon: ""
    property bool whiteGlyph: false
    property string title: ""
    property string subtitle: ""
    default property alias trailing: trailingSlot.data

    width: parent ? parent.width : 560
    implicitHeight: Math.max(34, texts.implicitHeight, trailingSlot.childrenRect.height) + 28
    height: implicitHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: title
    Accessible.description: subtitle

    Item {
        id: iconSlot
        x: 14
        width: 34
        height: 34
        anchors.verticalCenter: parent.verticalCenter
        RowIcon {
            visible: root.appIcon === ""
            symbol: root.icon
            tint: root.tint
            whiteGlyph: root.whiteGlyph
        }
        Image {
            objectName: "rowAppIcon"
            visible: root.appIcon !== ""
            anchors.centerIn: parent
            width: 32
            height: 32
            source: root.appIcon
            smooth: true
            mipmap: true
        }
    }
    Column {
        id: texts
        anchors.left: iconSlot.right
        anchors.leftMargin: 14
        anchors.right: trailingSlot.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: root.title
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Medium
            color: SettingsPalette.primary
        }
        Text {
            visible: root.subtitle !== ""
            width: parent.width
            text: root.subtitle
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: SettingsPalette.secondary
        }
    }
    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
