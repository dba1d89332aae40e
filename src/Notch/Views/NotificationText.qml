import QtQuick
import QtQuick.Layouts
import Quillanthor

// The text column of a notification card: the application's name with the "ora" label (and the
// join or hover chips over it), then either the title and body, or, while the Mac is locked
// with text hiding on, a count line that asks to unlock. The message media follows it.
RowLayout {
    id: root

    // The card (a NotchNotification).
    property var notification
    // The reply situation: { hovering, replying, lock, actions }.
    property var replyContext: ({})
    readonly property alias rules: rules

    spacing: 12

    NotificationCardLayout {
        id: rules
        notification: root.notification
        hovering: !!root.replyContext.hovering
        replying: !!root.replyContext.replying
        lock: !!root.replyContext.lock
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            CardEyebrow {
                objectName: "cardAppName"
                text: root.notification ? root.notification.appName : ""
                // Takes the free room itself (left-aligned), so a long name elides before "ora".
                Layout.fillWidth: true
            }
            Item { Layout.preferredWidth: 8 }
            Text {
                id: nowLabel
                objectName: "nowLabel"
                text: qsTr("ora")
                font.family: CardStyle.fontFamily
                font.pixelSize: 10
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.4)
                opacity: rules.nowLabelOpacity

                Loader {
                    objectName: "joinChip"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    active: rules.showsJoinChip && ViewCatalog.has("JoinChip")
                    source: active ? ViewCatalog.url("JoinChip") : ""
                }
                Row {
                    objectName: "hoverChips"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    transformOrigin: Item.Right
                    opacity: rules.showsHoverChips ? 1 : 0
                    scale: rules.showsHoverChips ? 1 : 0.7
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutBack } }
                    Behavior on scale { NumberAnimation { duration: 280; easing.type: Easing.OutBack } }
                    Loader {
                        active: rules.showsReactChip && ViewCatalog.has("ReactChip")
                        source: active ? ViewCatalog.url("ReactChip") : ""
                    }
                    Loader {
                        active: ViewCatalog.has("ReplyChip")
                        source: active ? ViewCatalog.url("ReplyChip") : ""
                    }
                }
            }
        }

        // Locked: "2 notifiche  ·  Sblocca per leggere", one line.
        Row {
            objectName: "lockedLine"
            visible: rules.lockedForm
            Layout.fillWidth: true
            clip: true
            Text {
                objectName: "lockedCount"
                text: rules.countText
                font.family: CardStyle.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                anchors.baseline: parent.children[0].baseline
                text: "  \u00B7  " + qsTr("Sblocca per leggere")
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }

        Text {
            objectName: "cardTitle"
            visible: !rules.lockedForm
            Layout.fillWidth: true
            text: rules.titleText
            font.family: CardStyle.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: "white"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        SharingHiddenLine {
            visible: !rules.lockedForm && rules.secondLine === NotificationCardLayout.SharingHidden
        }
        Loader {
            objectName: "countdownText"
            readonly property bool wanted: !rules.lockedForm && rules.secondLine === NotificationCardLayout.Countdown
            active: wanted && ViewCatalog.has("MeetingCountdownText")
            visible: active
            source: active ? ViewCatalog.url("MeetingCountdownText") : ""
        }
        Text {
            objectName: "cardBody"
            visible: !rules.lockedForm && text.length > 0
                     && (rules.secondLine === NotificationCardLayout.Body
                         || (rules.secondLine === NotificationCardLayout.Countdown && !ViewCatalog.has("MeetingCountdownText")))
            Layout.fillWidth: true
            text: rules.bodyText
            font.family: CardStyle.fontFamily
            font.pixelSize: 12
            color: Qt.rgba(1, 1, 1, 0.72)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Loader {
        objectName: "messageMedia"
        active: rules.showsMedia && ViewCatalog.has("MessageMediaView")
        visible: active
        source: active ? ViewCatalog.url("MessageMediaView") : ""
    }
}
