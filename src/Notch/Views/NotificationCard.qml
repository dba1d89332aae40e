import QtQuick
import QtQuick.Layouts
import Quillanthor

// The card of one notification from another application: icon, application name, title, body,
// the "ora" label, the stack count, and the controls to join a meeting, answer an invitation or
// reply. It fills the frame the front card group gives it.
Item {
    id: root
    objectName: "notificationCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property NotificationCardLayout layout

    readonly property int layoutChoice: layout.layout
    // The meetings subsystem's cards take the whole card; until this build has them the card
    // shows its plain layout with the join chip (the layout's rules say so).
    readonly property string meetingView: layoutChoice === NotificationCardLayout.MeetingSoon ? "MeetingSoonCard"
                                        : layoutChoice === NotificationCardLayout.JoinEvent ? "JoinEventCard" : ""
    readonly property bool ownMeetingCard: meetingView.length > 0 && ViewCatalog.has(meetingView)
    readonly property bool replyLayout: layoutChoice === NotificationCardLayout.Reply
    readonly property bool invitationLayout: layoutChoice === NotificationCardLayout.Invitation

    Loader {
        objectName: "meetingCard"
        anchors.fill: parent
        active: root.ownMeetingCard
        source: active ? ViewCatalog.url(root.meetingView) : ""
    }

    // Plain: the icon-and-text row centred in the card. Reply: the row 14 pt from the top and
    // the reply row 14 pt from the bottom (the card's size leaves at least 12 pt between).
    // Invitation: the row centred in an 84 pt band, the invitation chips (at most 48 pt) under it.
    // Anchored rather than in a layout: the row's height follows its width (the body wraps).
    Item {
        anchors.fill: parent
        visible: !root.ownMeetingCard

        RowLayout {
            id: row
            objectName: "iconAndText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            y: root.replyLayout ? 14
             : root.invitationLayout ? (84 - height) / 2
             : (parent.height - height) / 2
            spacing: 12

            Item {
                objectName: "iconColumn"
                Layout.preferredWidth: 42
                Layout.preferredHeight: 42
                Layout.alignment: Qt.AlignVCenter
                NotificationIcon {
                    anchors.fill: parent
                    card: root.card
                }
                Loader {
                    anchors.centerIn: parent
                    active: root.layout.showsCountdownRing && ViewCatalog.has("MeetingCountdownRing")
                    source: active ? ViewCatalog.url("MeetingCountdownRing") : ""
                }
                StackBadge {
                    objectName: "stackBadge"
                    visible: root.layout.showsBadge
                    count: root.layout.stackCount
                    x: parent.width - width + 7
                    y: -6
                }
            }
            NotificationText {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                card: root.card
                layout: root.layout
            }
        }

        Loader {
            objectName: "replyActions"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.bottomMargin: 14
            active: root.replyLayout && ViewCatalog.has("ReplyStyleActions")
            source: active ? ViewCatalog.url("ReplyStyleActions") : ""
        }

        Loader {
            objectName: "inviteChips"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            y: 84
            height: Math.min(48, implicitHeight)
            active: root.invitationLayout && ViewCatalog.has("InviteChips")
            source: active ? ViewCatalog.url("InviteChips") : ""
        }
    }
}
