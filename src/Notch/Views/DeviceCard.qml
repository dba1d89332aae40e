import QtQuick
import QtQuick.Layouts
import Quillanthor

// An accessory that connected, went away or runs low: its picture, the headline, its name, a
// status line with a symbol and one ring per battery. With two batteries or more (earbuds and
// their case) the rings sit in a row of their own below a separator.
Item {
    id: root
    objectName: "deviceCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property DeviceCardLayout layout

    // Seconds since the card was posted, on the frame time: the entrance beats follow it.
    readonly property real age: Math.max(0, root.render.time - root.layout.postedAt)
    readonly property bool appeared: root.age >= 0.1

    // The picture: the device's own, else its symbol, else the drawing.
    component Picture: Item {
        id: picture
        required property DeviceCardLayout rules
        required property bool appeared
        required property real bounce
        objectName: "devicePicture"
        scale: picture.appeared ? 1 : 0.7
        opacity: picture.appeared ? 1 : 0
        transform: Translate { y: picture.appeared ? 0 : -6 }
        Behavior on scale { SpringAnimation { spring: 4; damping: 0.35; epsilon: 0.005 } }
        Behavior on opacity { NumberAnimation { duration: 250 } }

        CardPictureItem {
            objectName: "deviceImage"
            anchors.fill: parent
            visible: picture.rules.hasPicture
            image: picture.rules.picture
        }
        SymbolIconItem {
            objectName: "deviceSymbol"
            anchors.centerIn: parent
            visible: !picture.rules.hasPicture && picture.rules.symbol.length > 0
            width: 36
            height: 36
            pointSize: 30
            name: picture.rules.symbol
            color: "white"
            scale: picture.bounce
        }
        DeviceIllustration {
            objectName: "deviceDrawing"
            anchors.fill: parent
            visible: !picture.rules.hasPicture && picture.rules.symbol.length === 0
            category: picture.rules.category
            look: picture.rules.look
        }
    }

    component TextBlock: ColumnLayout {
        id: block
        required property DeviceCardLayout rules
        required property real bounce
        spacing: 1
        CardEyebrow {
            Layout.fillWidth: true
            text: block.rules.eyebrow
        }
        Text {
            objectName: "deviceName"
            Layout.fillWidth: true
            text: block.rules.name
            color: "white"
            font.family: CardStyle.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "deviceStatusPrefix"
                visible: block.rules.statusPrefix.length > 0
                text: block.rules.statusPrefix
                color: Qt.rgba(1, 1, 1, 0.65)
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                maximumLineCount: 1
            }
            SymbolIconItem {
                objectName: "deviceStatusSymbol"
                Layout.preferredWidth: 13
                Layout.preferredHeight: 13
                pointSize: 12
                name: block.rules.statusSymbol
                color: block.rules.statusColor
                scale: block.bounce
            }
            Text {
                objectName: "deviceStatusText"
                Layout.fillWidth: true
                text: block.rules.statusText
                color: block.rules.statusTextColor
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.weight: block.rules.alert ? Font.Medium : Font.Normal
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    // The symbols bounce once, 0.35 s after the card came on screen.
    readonly property real bounceScale: root.layout.bounceScale(root.age - 0.35)

    // The rings' delegates read the card's values from their row: Qt 6.4's qmllint cannot see the
    // card's id from inside a delegate.
    component RingRow: Row {
        property DeviceCardLayout rules
        property real age
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.layout.twoRows ? twoRowLayout : singleRowLayout
    }

    // Fewer than two batteries: one row, the rings at its end.
    Component {
        id: singleRowLayout
        Item {
            id: singleRow
            objectName: "singleRow"
            anchors.fill: parent
            // Qt 6.4's qmllint cannot see the card's id from inside a Component: the marked lines
            // read it on purpose, and the layout reads these.
            readonly property DeviceCardLayout rules: root.layout // qmllint disable unqualified
            readonly property real age: root.age // qmllint disable unqualified
            readonly property bool appeared: root.appeared // qmllint disable unqualified
            readonly property real bounce: root.bounceScale // qmllint disable unqualified

            Picture {
                id: singlePicture
                x: 18
                width: 52
                height: 52
                anchors.verticalCenter: parent.verticalCenter
                rules: singleRow.rules
                appeared: singleRow.appeared
                bounce: singleRow.bounce
            }
            TextBlock {
                anchors.left: singlePicture.right
                anchors.leftMargin: 14
                anchors.right: rings.left
                anchors.rightMargin: 4 + (rings.width > 0 ? 14 : 0)
                anchors.verticalCenter: parent.verticalCenter
                rules: singleRow.rules
                bounce: singleRow.bounce
            }
            RingRow {
                id: rings
                rules: singleRow.rules
                age: singleRow.age
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16
                Repeater {
                    model: singleRow.rules.batteries
                    BatteryRing {
                        id: single
                        required property var modelData
                        required property int index
                        readonly property RingRow row: single.parent as RingRow
                        objectName: "batteryRing" + single.index
                        battery: single.modelData
                        rules: single.row.rules
                        compact: false
                        filled: single.row.age >= 0.3 + 0.12 * single.index
                        pulsing: single.row.rules.pulsing
                        pulseAge: single.row.age - 0.8
                    }
                }
            }
        }
    }

    // Two batteries or more: a header row, a separator and a row of compact rings.
    Component {
        id: twoRowLayout
        Item {
            id: twoRows
            objectName: "twoRows"
            anchors.fill: parent
            // Qt 6.4's qmllint cannot see the card's id from inside a Component: the marked lines
            // read it on purpose, and the layout reads these.
            readonly property DeviceCardLayout rules: root.layout // qmllint disable unqualified
            readonly property real age: root.age // qmllint disable unqualified
            readonly property bool appeared: root.appeared // qmllint disable unqualified
            readonly property real bounce: root.bounceScale // qmllint disable unqualified

            Picture {
                id: headerPicture
                x: 18
                y: 12
                width: 52
                height: 52
                rules: twoRows.rules
                appeared: twoRows.appeared
                bounce: twoRows.bounce
            }
            TextBlock {
                anchors.left: headerPicture.right
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 18
                anchors.verticalCenter: headerPicture.verticalCenter
                rules: twoRows.rules
                bounce: twoRows.bounce
            }
            Rectangle {
                id: separator
                x: 18
                y: headerPicture.y + headerPicture.height + 8
                width: parent.width - 36
                height: 1
                color: Qt.rgba(1, 1, 1, 0.12)
            }
            RingRow {
                id: ringRow
                rules: twoRows.rules
                age: twoRows.age
                x: 18
                y: separator.y + separator.height + 8
                width: parent.width - 36
                height: 30
                Repeater {
                    model: twoRows.rules.batteries
                    Item {
                        id: slot
                        required property var modelData
                        required property int index
                        readonly property RingRow row: slot.parent as RingRow
                        width: slot.row.width / Math.max(1, slot.row.rules.batteries.length)
                        height: slot.row.height
                        Rectangle {
                            visible: slot.index > 0
                            width: 1
                            height: 22
                            anchors.verticalCenter: parent.verticalCenter
                            color: Qt.rgba(1, 1, 1, 0.12)
                        }
                        BatteryRing {
                            objectName: "batteryRing" + slot.index
                            anchors.centerIn: parent
                            battery: slot.modelData
                            rules: slot.row.rules
                            compact: true
                            filled: slot.row.age >= 0.3 + 0.12 * slot.index
                            pulsing: slot.row.rules.pulsing
                            pulseAge: slot.row.age - 0.8
                        }
                    }
                }
            }
        }
    }
}
