import QtQuick
import QtQuick.Layouts
import Quillanthor

// One battery gauge: a faint circle, an arc in the level's colour that starts at the top and runs
// clockwise, the battery's symbol inside and the percentage. Regular: the percentage below the
// gauge; compact: beside it, over the side label.
Item {
    id: root

    // The battery: symbol, label (already the side label) and level in percent.
    required property var battery
    // The card's rules: the ring's colours and arc.
    required property DeviceCardLayout rules
    // False: no arc yet (the card has not appeared).
    property bool filled: false
    // Critical or depleted: the arc swings between full and 40 % opacity.
    property bool pulsing: false
    property bool compact: false
    // Seconds since the ring started pulsing; the swing follows it (no timer of its own).
    property real pulseAge: 0

    readonly property int level: root.battery.level
    readonly property real gaugeSide: root.compact ? 26 : 30
    readonly property real lineWidth: root.compact ? 2.5 : 3
    readonly property real iconSize: root.compact ? 10 : 11

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    GridLayout {
        id: layout
        anchors.centerIn: parent
        flow: root.compact ? GridLayout.LeftToRight : GridLayout.TopToBottom
        rows: root.compact ? 1 : 2
        columns: root.compact ? 2 : 1
        rowSpacing: 3
        columnSpacing: 8

        Item {
            objectName: "batteryGauge"
            Layout.preferredWidth: root.gaugeSide
            Layout.preferredHeight: root.gaugeSide
            Layout.alignment: Qt.AlignCenter

            SpinnerArcItem {
                id: arc
                objectName: "batteryArc"
                anchors.fill: parent
                startDegrees: -90
                lineWidth: root.lineWidth
                trackColor: Qt.rgba(1, 1, 1, 0.14)
                color: root.rules.levelColor(root.level)
                length: root.rules.arcFraction(root.level, root.filled)
                opacity: root.pulsing ? root.rules.pulseOpacity(root.pulseAge) : 1
                Behavior on length { SpringAnimation { spring: 2.2; damping: 0.3; epsilon: 0.002 } }
            }
            SymbolIconItem {
                anchors.centerIn: parent
                width: root.iconSize + 2
                height: root.iconSize + 2
                pointSize: root.iconSize
                name: root.battery.symbol
                color: Qt.rgba(1, 1, 1, 0.9)
            }
        }

        ColumnLayout {
            spacing: 0
            Layout.alignment: root.compact ? Qt.AlignVCenter | Qt.AlignLeft : Qt.AlignHCenter
            Text {
                objectName: "batteryPercent"
                Layout.alignment: root.compact ? Qt.AlignLeft : Qt.AlignHCenter
                text: qsTr("%1%").arg(root.level)
                color: root.rules.labelColor(root.level, root.compact)
                font.family: CardStyle.fontFamily
                font.pixelSize: root.compact ? 13 : 9
                font.weight: Font.DemiBold
                maximumLineCount: 1
            }
            Text {
                objectName: "batterySide"
                visible: root.compact && root.battery.label.length > 0
                text: root.battery.label
                color: Qt.rgba(1, 1, 1, 0.5)
                font.family: CardStyle.fontFamily
                font.pixelSize: 10
                maximumLineCount: 1
            }
        }
    }
}
