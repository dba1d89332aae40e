import QtQuick
import Quillanthor

// One missed entry: icon (with the stack badge from 2), title and time, one line of text, the
// chevron when it can unfold and the remove button; unfolded, its earlier messages below. A
// collapsing row (progress below 1) shrinks from the top and fades with progress².
Item {
    id: root

    // One map of MissedCardSource.rows().
    property var row: ({})
    // The frame time and the motion the earlier messages drop in by.
    property real time: 0
    property MissedMotion motion: null

    readonly property string entryID: row.id || ""
    readonly property real progress: row.progress === undefined ? 1 : row.progress
    readonly property bool expanded: !!row.expanded
    readonly property var earlier: row.earlier || []
    readonly property real naturalHeight: 58 + (expanded && earlier.length > 0 ? earlier.length * 36 + 10 : 0)

    objectName: "missedRow"
    height: progress < 1 ? progress * ((row.extra || 0) + 58) : naturalHeight
    opacity: progress * progress
    clip: progress < 1
    enabled: progress >= 1

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, root.expanded ? 0.045 : 0)
    }

    Item {
        id: band
        objectName: "missedRowBand"
        width: parent.width
        height: 58

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, bandMouse.containsMouse ? 0.06 : 0)
            Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
        // The row reads as one button: its title, its text and when it came.
        Accessible.role: Accessible.Button
        Accessible.name: root.row.title || ""
        Accessible.description: (root.row.body || "") + (root.row.time ? " · " + root.row.time : "")
        Accessible.onPressAction: MissedCardSource.rowClicked(root.entryID)
        MouseArea {
            id: bandMouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: MissedCardSource.rowClicked(root.entryID)
        }

        NotificationIcon {
            id: icon
            x: 12
            width: 34
            height: 34
            anchors.verticalCenter: parent.verticalCenter
            card: root.row.card
        }
        StackBadge {
            objectName: "missedRowBadge"
            visible: (root.row.count || 0) >= 2
            count: root.row.count || 0
            scale: 0.8
            x: icon.x + icon.width - width + 7
            y: icon.y - 6
            opacity: root.expanded ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
        }

        Column {
            objectName: "missedRowTexts"
            x: icon.x + icon.width + 12
            width: parent.width - x - 12 - (root.row.clearance || 30) - 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Item {
                width: parent.width
                height: title.implicitHeight
                Text {
                    id: title
                    objectName: "missedRowTitle"
                    width: Math.min(implicitWidth, parent.width - time.implicitWidth - 6 - 4)
                    text: root.row.title || ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    id: time
                    objectName: "missedRowTime"
                    anchors.right: parent.right
                    anchors.baseline: title.baseline
                    text: root.row.time || ""
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.40)
                }
            }
            Text {
                objectName: "missedRowDetail"
                width: parent.width
                text: root.row.body || ""
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: CardStyle.fontFamily
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.50)
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            MissedStackChevron {
                visible: !!root.row.canExpand
                expanded: root.expanded
                onActivated: MissedCardSource.toggle(root.entryID)
            }
            MissedRowRemove {
                onActivated: MissedCardSource.remove(root.entryID)
            }
        }
    }

    Column {
        objectName: "missedSubRows"
        y: band.height
        width: parent.width
        visible: root.expanded && root.earlier.length > 0
        Repeater {
            model: root.expanded ? root.earlier : []
            MissedSubRow {
                id: subRow
                required property var modelData
                required property int index
                width: parent.width
                message: subRow.modelData
                position: subRow.index
                shown: root.motion ? root.motion.subRowShown(subRow.index, root.time) : 1 // qmllint disable
                onActivated: MissedCardSource.open(subRow.modelData.entry)
            }
        }
    }

    Rectangle {
        objectName: "missedRowDivider"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(1, 1, 1, root.row.divider ? 0.07 : 0)
    }
}
