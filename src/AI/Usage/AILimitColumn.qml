import QtQuick
import QtQuick.Layouts
import Quillanthor

// One usage window: its dial and, beside it (one or two windows) or under it (three), the reset
// caption and the countdown. `column` is one entry of AIUsageCardModel.columns.
GridLayout {
    id: root

    required property int tool
    required property var column

    readonly property bool sideBySide: root.column.sideBySide
    readonly property color accent: root.column.warning ? "#ef5b4c" : "white"

    flow: root.sideBySide ? GridLayout.LeftToRight : GridLayout.TopToBottom
    columnSpacing: 10
    rowSpacing: 6

    Item {
        Layout.preferredWidth: 52
        Layout.preferredHeight: 52
        Layout.alignment: root.sideBySide ? Qt.AlignVCenter : Qt.AlignHCenter

        UsageTickRing {
            id: ring
            objectName: "usageTickRing"
            anchors.fill: parent
            percent: root.column.percent
            tool: root.tool
            elapsed: root.column.elapsed
            time: root.column.time
        }
        Text {
            objectName: "usageTickNumber"
            anchors.centerIn: parent
            text: ring.shownNumber
            font.pixelSize: ring.numberPointSize
            font.weight: Font.Bold
            font.letterSpacing: ring.numberTracking
            color: ring.numberColor
        }
    }

    ColumnLayout {
        spacing: 1
        Layout.fillWidth: true
        Layout.alignment: root.sideBySide ? Qt.AlignLeft | Qt.AlignVCenter : Qt.AlignHCenter

        Text {
            objectName: "limitCaption"
            Layout.fillWidth: true
            text: root.column.caption
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: root.column.warning ? Qt.rgba(0.937, 0.357, 0.298, 0.9) : Qt.rgba(1, 1, 1, 0.6)
            horizontalAlignment: root.sideBySide ? Text.AlignLeft : Text.AlignHCenter
            maximumLineCount: 2
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "limitCountdown"
            Layout.fillWidth: true
            text: root.column.countdown
            font.pixelSize: root.sideBySide ? 16 : 12
            font.weight: Font.DemiBold
            color: root.accent
            horizontalAlignment: root.sideBySide ? Text.AlignLeft : Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
    Item {
        visible: root.sideBySide
        Layout.fillWidth: true
    }
}
