import QtQuick
import QtQuick.Layouts
import Quillanthor

// The text column of a notification card: the application's name with the "ora" label (and the
// join or hover chips over it), then either the title and body, or, while the Mac is locked
// with text hiding on, a count line that asks to unlock. The message media follows it.
RowLayout {
    id: root

    // The card drawn and the notification card's rules for it, both handed down by the card
    // view (see the card-view contract in FrontCardSwitch.h).
    required property notchNotification card
    required property NotificationCardLayout layout

    spacing: 12

    // What a screen reader reads of the card: the application, then the title and body as shown
    // (masked while the screen is shared or locked, as the card masks them).
    Accessible.role: Accessible.StaticText
    Accessible.name: {
        if (root.layout.lockedForm)
            return root.card.appName + ", " + root.layout.countText
        let text = root.card.appName
        const title = root.layout.titleText
        const body = root.layout.bodyText
        if (title.length > 0)
            text += (text.length > 0 ? ", " : "") + title
        if (body.length > 0)
            text += (text.length > 0 ? ", " : "") + body
        return text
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
                text: root.card.appName
                // Takes the free room itself (left-aligned), so a long name elides before "ora".
                Layout.fillWidth: true
            }
            Item { Layout.preferredWidth: 8 }
            // The "ora" label, with the join or hover chips laid over it. The chips are its
            // siblings, not its children: the label turns transparent under them.
            Item {
                implicitWidth: nowLabel.implicitWidth
                implicitHeight: nowLabel.implicitHeight

                Text {
                    id: nowLabel
                    objectName: "nowLabel"
                    text: qsTr("ora")
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.4)
                    opacity: root.layout.nowLabelOpacity
                }
                Loader {
                    objectName: "joinChip"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    active: root.layout.showsJoinChip && ViewCatalog.has("JoinChip")
                    source: active ? ViewCatalog.url("JoinChip") : ""
                }
                // The join chip's spot until this build has the chip.
                ChipPlaceholder {
                    objectName: "joinChipPlaceholder"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.layout.showsJoinChip && !ViewCatalog.has("JoinChip")
                    label: qsTr("Partecipa")
                }
                Row {
                    objectName: "hoverChips"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    transformOrigin: Item.Right
                    opacity: root.layout.showsHoverChips ? 1 : 0
                    scale: root.layout.showsHoverChips ? 1 : 0.7
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutBack } }
                    Behavior on scale { NumberAnimation { duration: 280; easing.type: Easing.OutBack } }
                    Loader {
                        active: root.layout.showsReactChip && ViewCatalog.has("ReactChip")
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
            visible: root.layout.lockedForm
            Layout.fillWidth: true
            clip: true
            Text {
                objectName: "lockedCount"
                text: root.layout.countText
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
            visible: !root.layout.lockedForm
            Layout.fillWidth: true
            text: root.layout.titleText
            font.family: CardStyle.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: "white"
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        // Made only while text is hidden: its blur builds a shader at run time, and the shader
        // compiler then keeps megabytes of tables for the rest of the run.
        Loader {
            objectName: "sharingHiddenLoader"
            active: !root.layout.lockedForm && root.layout.secondLine === NotificationCardLayout.SharingHidden
            visible: active
            source: active ? ViewCatalog.url("SharingHiddenLine") : ""
        }
        Loader {
            objectName: "countdownText"
            readonly property bool wanted: !root.layout.lockedForm && root.layout.secondLine === NotificationCardLayout.Countdown
            active: wanted && ViewCatalog.has("MeetingCountdownText")
            visible: active
            source: active ? ViewCatalog.url("MeetingCountdownText") : ""
        }
        Text {
            objectName: "cardBody"
            visible: !root.layout.lockedForm && text.length > 0
                     && (root.layout.secondLine === NotificationCardLayout.Body
                         || (root.layout.secondLine === NotificationCardLayout.Countdown && !ViewCatalog.has("MeetingCountdownText")))
            Layout.fillWidth: true
            text: root.layout.bodyText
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
        active: root.layout.showsMedia && ViewCatalog.has("MessageMediaView")
        visible: active
        source: active ? ViewCatalog.url("MessageMediaView") : ""
    }
}
