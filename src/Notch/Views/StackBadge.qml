import QtQuick
import Quillanthor

// The red count on a card's icon when several messages are folded into one card: "99+" from
// 100 on; never narrower than it is tall.
Item {
    id: root

    property int count: 2

    implicitWidth: Math.max(18, label.implicitWidth + 10)
    implicitHeight: Math.max(18, label.implicitHeight)
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        anchors.margins: -1
        radius: height / 2
        color: CardStyle.badgeRed
        border.color: "black"
        border.width: 2
    }
    Text {
        id: label
        objectName: "badgeText"
        anchors.centerIn: parent
        text: CardStyle.stackBadgeText(root.count)
        font.family: CardStyle.fontFamily
        font.pixelSize: 10
        font.weight: Font.Bold
        color: "white"
    }
}
