import QtQuick
import QtQuick.Layouts
import Quillanthor

// The Mac's battery: a picture of the computer, the label, the alert's title and detail, and a
// drawn battery whose fill counts up to the level. Unless the alert is a demonstration, it
// follows the live battery while shown.
Item {
    id: root
    objectName: "macBatteryCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property MacBatteryCardLayout layout

    // Seconds since the card was posted, on the frame time: the entrance beats follow it.
    readonly property real age: Math.max(0, root.render.time - root.layout.postedAt)

    readonly property bool appeared: root.age >= 0.1
    // The level the glyph shows: it counts up from 0 once the card is in.
    readonly property int shownLevel: root.age >= 0.25 ? root.layout.level : 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 14

        Item {
            objectName: "macPicture"
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            Layout.alignment: Qt.AlignVCenter
            scale: root.appeared ? 1 : 0.7
            opacity: root.appeared ? 1 : 0
            transform: Translate { y: root.appeared ? 0 : -6 }
            Behavior on scale { SpringAnimation { spring: 4; damping: 0.35; epsilon: 0.005 } }
            Behavior on opacity { NumberAnimation { duration: 250 } }
            SymbolIconItem {
                anchors.centerIn: parent
                width: 48
                height: 48
                pointSize: 40
                name: "laptopcomputer"
                color: Qt.rgba(0.86, 0.87, 0.9, 1)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1
            CardEyebrow {
                Layout.fillWidth: true
                text: qsTr("Batteria del computer")
            }
            Text {
                objectName: "macBatteryTitle"
                Layout.fillWidth: true
                text: root.layout.title
                color: "white"
                font.family: CardStyle.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "macBatteryDetail"
                Layout.fillWidth: true
                text: root.layout.detail
                color: root.layout.detailColor
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.weight: root.layout.urgent ? Font.Medium : Font.Normal
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Item { Layout.minimumWidth: 4 }

        MacBatteryGlyph {
            Layout.alignment: Qt.AlignVCenter
            level: root.shownLevel
            tint: root.layout.tint
            charging: root.layout.showsBolt
            pulsing: root.layout.pulsing
            label: String(root.shownLevel)
            fillWidth: root.layout.fillWidth(root.shownLevel)
        }
    }
}
