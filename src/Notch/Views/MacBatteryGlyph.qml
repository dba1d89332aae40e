import QtQuick
import Quillanthor

// A drawn battery: a 46 × 22 pt body whose fill in `tint` shows `level`, a bolt while charging, a
// number inside that reads dark over the fill and light beside it, and a fill that breathes
// while `pulsing`.
Row {
    id: glyph
    objectName: "macBatteryGlyph"

    // Charge in percent (the fill; clamped to 0 … 100).
    property real level: 0
    // The fill's colour.
    property color tint: "white"
    // Shows the bolt.
    property bool charging: false
    // The fill swings between full and 55 % opacity.
    property bool pulsing: false
    // Drawn inside the battery; empty: no number.
    property string label: ""

    // The fill's width in points for `level` (the card layout's fill rule).
    property real fillWidth: 0

    spacing: 1.5

    component LabelRow: Row {
        id: labelRow
        property color textColor: "white"
        property bool bolt: false
        property string text: ""
        spacing: 1
        SymbolIconItem {
            anchors.verticalCenter: parent.verticalCenter
            visible: labelRow.bolt
            width: 10
            height: 10
            pointSize: 9
            name: "bolt.fill"
            color: labelRow.textColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: labelRow.text.length > 0
            text: labelRow.text
            color: labelRow.textColor
            font.family: CardStyle.fontFamily
            font.pixelSize: 13
            font.weight: Font.Bold
        }
    }

    Item {
        width: 46
        height: 22
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: Qt.rgba(1, 1, 1, 0.08)
            border.width: 1.1
            border.color: Qt.rgba(1, 1, 1, 0.4)
        }

        Item {
            id: inner
            x: 2
            y: 2
            width: 42
            height: 18

            // The inner area's rounded shape, cut at the fill's width.
            Item {
                id: fill
                objectName: "batteryFill"
                width: glyph.fillWidth
                height: parent.height
                clip: true
                Behavior on width { SpringAnimation { spring: 3; damping: 0.45; epsilon: 0.05 } }
                Rectangle {
                    width: inner.width
                    height: inner.height
                    radius: 5
                    color: glyph.tint
                }
                SequentialAnimation on opacity {
                    running: glyph.pulsing && !FrameClock.motionReduced()
                    loops: Animation.Infinite
                    PauseAnimation { duration: 600 }
                    NumberAnimation { to: 0.55; duration: 900; easing.type: Easing.InOutQuad }
                    NumberAnimation { to: 1; duration: 900; easing.type: Easing.InOutQuad }
                    onRunningChanged: if (!running) fill.opacity = 1
                }
            }

            LabelRow {
                objectName: "lightLabel"
                anchors.centerIn: parent
                textColor: "white"
                bolt: glyph.charging
                text: glyph.label
            }
            // The same label in dark, seen only where it lies over the fill.
            Item {
                width: fill.width
                height: parent.height
                clip: true
                LabelRow {
                    objectName: "darkLabel"
                    x: (inner.width - width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    textColor: Qt.rgba(0, 0, 0, 0.85)
                    bolt: glyph.charging
                    text: glyph.label
                }
            }
        }
    }

    // The cap: its two right-hand corners rounded.
    Item {
        width: 2.5
        height: 7
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        Rectangle {
            x: -2
            width: 4.5
            height: 7
            radius: 1.5
            color: Qt.rgba(1, 1, 1, 0.4)
        }
    }
}
