import QtQuick
import Quillanthor

// The open missed list: a rounded panel of rows (at most 258.1 points high, then it scrolls)
// and a footer with a still red dot, the number of entries and "Cancella tutte". Rows come from
// the list's display rows at the frame time, so removed rows collapse in place while their
// ghosts last. Everything acts through MissedCardSource.
Item {
    id: root
    objectName: "missedListCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property MissedNotifications missed: MissedCardSource.missed
    readonly property int count: missed ? missed.count : 0
    readonly property real extra: missed ? missed.expandedExtra : 0
    readonly property real t: render ? render.time : 0
    // The rows' clock: every frame while removed rows collapse, else whole seconds, so the rows
    // are not built anew for every frame of another motion (their times read in minutes).
    readonly property real rowsTime: root.missed && root.missed.hasGhosts ? root.t : Math.floor(root.t)
    // Every change the rows follow: entries, layout, expansion, collapsing ghosts.
    readonly property var rows: {
        if (!root.missed)
            return []
        void (root.missed.count + root.missed.layoutRevision + root.missed.expandedEntry.length)
        void root.missed.hasGhosts
        void CardTextMasking.masked
        return MissedCardSource.rows(root.rowsTime)
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 10

        Item {
            id: panelFrame
            objectName: "missedPanel"
            x: 10
            width: parent.width - 20
            height: MissedViewRules.panelHeight(root.count, root.extra)
            Behavior on height { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }

            Rectangle {
                anchors.fill: parent
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.10)
            }
            Flickable {
                id: scroller
                objectName: "missedScroller"
                anchors.fill: parent
                clip: true
                interactive: MissedViewRules.panelScrolls(root.count, root.extra)
                contentWidth: width
                contentHeight: rowColumn.height
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: rowColumn
                    width: scroller.width
                    Repeater {
                        model: root.rows
                        MissedRow {
                            id: rowDelegate
                            required property var modelData
                            width: rowDelegate.parent ? rowDelegate.parent.width : 0
                            row: rowDelegate.modelData
                            time: root.t // qmllint disable
                            motion: MissedCardSource.motion
                        }
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 18
                color: "transparent"
                border.color: Qt.rgba(1, 1, 1, 0.16)
                border.width: 1
            }
        }

        Item {
            objectName: "missedFooter"
            width: parent.width
            height: 60

            MissedDot {
                id: footerDot
                x: 22
                anchors.verticalCenter: parent.verticalCenter
                pulses: false
                hovering: false
            }
            Text {
                objectName: "missedFooterCount"
                anchors.left: footerDot.right
                anchors.leftMargin: 7
                anchors.right: clear.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: MissedViewRules.pillLabel(root.count)
                elide: Text.ElideRight
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "white"
            }
            MissedClearButton {
                id: clear
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                onActivated: MissedCardSource.clearAll()
            }
        }
    }
}
