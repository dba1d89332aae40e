import QtQuick
import QtQuick.Layouts
import Quillanthor

// The usage card of one coding tool: its icon, name and plan over a panel with one dial column
// per usage window; a reset card first shows its title alone. Every number comes from
// AIUsageCardModel at the frame time.
Item {
    id: root
    objectName: "aiUsageCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    AIUsageCardModel {
        id: usage
        layout: root.layout
    }

    ColumnLayout {
        objectName: "aiUsageMain"
        anchors.fill: parent
        spacing: 0
        opacity: usage.contentOpacity
        enabled: usage.contentOpacity >= 1
        transform: Translate { y: usage.contentShift }

        RowLayout {
            objectName: "aiUsageHeader"
            Layout.fillWidth: true
            Layout.fillHeight: !usage.hasSnapshot
            Layout.leftMargin: 18
            Layout.rightMargin: 16
            Layout.topMargin: usage.hasSnapshot ? 12 : 0
            spacing: 12

            AIToolIcon {
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                tool: usage.tool
                symbol: usage.toolSymbol
                tint: usage.toolTint
                shadowed: true
            }
            ColumnLayout {
                spacing: 1
                Text {
                    text: qsTr("Consumi").toUpperCase()
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.4
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                Text {
                    objectName: "aiUsageToolName"
                    text: usage.toolName
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "white"
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "aiUsagePlaceholder"
                    visible: !usage.hasSnapshot
                    text: usage.placeholder
                    font.pixelSize: 12
                    color: Qt.rgba(1, 1, 1, 0.6)
                    elide: Text.ElideRight
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 12
            }
            PlanBadge {
                objectName: "aiUsagePlan"
                visible: usage.hasSnapshot && usage.plan.length > 0
                text: usage.plan
            }
        }

        Rectangle {
            objectName: "aiUsagePanel"
            visible: usage.hasSnapshot
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.topMargin: 8
            Layout.bottomMargin: 10
            Layout.preferredHeight: columnsRow.implicitHeight + 24
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.05)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.09)

            RowLayout {
                id: columnsRow
                anchors.fill: parent
                anchors.leftMargin: usage.panelPadding
                anchors.rightMargin: usage.panelPadding
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 0

                Repeater {
                    model: usage.columns
                    delegate: RowLayout {
                        id: slot
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0
                        Rectangle {
                            visible: slot.modelData.divider
                            Layout.leftMargin: 10
                            Layout.rightMargin: 10
                            Layout.preferredWidth: 1
                            Layout.preferredHeight: 44
                            color: Qt.rgba(1, 1, 1, 0.09)
                        }
                        AILimitColumn {
                            Layout.fillWidth: true
                            tool: slot.modelData.tool
                            column: slot.modelData
                        }
                    }
                }
            }
        }
        Item {
            visible: usage.hasSnapshot
            Layout.fillHeight: true
        }
    }

    Text {
        objectName: "aiUsageResetTitle"
        anchors.centerIn: parent
        visible: usage.resetTitle.length > 0 && usage.titleOpacity > 0
        opacity: usage.titleOpacity
        text: usage.resetTitle
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: "white"
    }
}
