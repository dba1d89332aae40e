import QtQuick
import QtQuick.Layouts
import Quillanthor

// The card of one notification from another application: icon, application name, title, body,
// the "ora" label, the stack count, and the controls to join a meeting, answer an invitation or
// reply. It fills the frame the front card group gives it.
Item {
    id: root
    objectName: "notificationCard"

    // The card (a NotchNotification).
    property var notification
    // The reply situation: { hovering, replying, lock, actions }.
    property var replyContext: ({})
    readonly property int layout: rules.layout

    NotificationCardLayout {
        id: rules
        notification: root.notification
        hovering: !!root.replyContext.hovering
        replying: !!root.replyContext.replying
        lock: !!root.replyContext.lock
    }

    Component {
        id: iconAndText
        RowLayout {
        spacing: 12
        Item {
            objectName: "iconColumn"
            Layout.preferredWidth: 42
            Layout.preferredHeight: 42
            Layout.alignment: Qt.AlignVCenter
            NotificationIcon {
                anchors.fill: parent
                notification: root.notification
            }
            Loader {
                anchors.centerIn: parent
                active: rules.showsCountdownRing && ViewCatalog.has("MeetingCountdownRing")
                source: active ? ViewCatalog.url("MeetingCountdownRing") : ""
            }
            StackBadge {
                objectName: "stackBadge"
                visible: rules.showsBadge
                count: rules.stackCount
                x: parent.width - width + 7
                y: -6
            }
        }
        NotificationText {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            notification: root.notification
            replyContext: root.replyContext
        }
        }
    }

    Component {
        id: plainLayout
        Item {
            Loader {
                sourceComponent: iconAndText
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 18
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Component {
        id: replyLayout
        ColumnLayout {
            spacing: 0
            Loader {
                sourceComponent: iconAndText
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 14
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 12 }
            Loader {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.bottomMargin: 14
                active: ViewCatalog.has("ReplyStyleActions")
                source: active ? ViewCatalog.url("ReplyStyleActions") : ""
            }
        }
    }

    Component {
        id: invitationLayout
        ColumnLayout {
            spacing: 0
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 84
                Loader {
                sourceComponent: iconAndText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.maximumHeight: 48
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.alignment: Qt.AlignTop
                active: ViewCatalog.has("InviteChips")
                source: active ? ViewCatalog.url("InviteChips") : ""
            }
            Item { Layout.fillHeight: true }
        }
    }

    Loader {
        id: body
        anchors.fill: parent
        // Meeting cards of the meetings subsystem take the whole card; until they exist the
        // card shows its plain layout.
        readonly property string meetingView: rules.layout === NotificationCardLayout.MeetingSoon ? "MeetingSoonCard"
                                            : rules.layout === NotificationCardLayout.JoinEvent ? "JoinEventCard" : ""
        source: meetingView.length > 0 && ViewCatalog.has(meetingView) ? ViewCatalog.url(meetingView) : ""
        sourceComponent: source.toString().length > 0 ? undefined
                       : rules.layout === NotificationCardLayout.Reply ? replyLayout
                       : rules.layout === NotificationCardLayout.Invitation ? invitationLayout
                       : plainLayout
    }
}
