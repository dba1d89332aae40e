import QtQuick
import QtQuick.Layouts
import Quillanthor

// A notification whose text isn't known yet: the application's icon with a spinner in the
// middle of the small notch. As the notch widens into a card (progress 0 → 1) the icon grows
// and slides to the card's icon column while the text fades in, so the placeholder turns into
// the notification card without a cut. Every value follows the progress exactly.
Item {
    id: root
    objectName: "pendingMorphCard"

    // The card (a NotchNotification).
    property var notification
    // 0 for the placeholder, 1 for the full card.
    property real progress: 0
    property var replyContext: ({})
    // The spinner's frame time (seconds since the reference date), ticked at most 30 times a second.
    property real time: FrameClock.now()

    PendingMorphLayout {
        id: morph
        notification: root.notification
        progress: root.progress
    }

    FrameAnimation {
        running: morph.showsSpinner && root.visible
        onTriggered: {
            const now = FrameClock.now()
            if (now - root.time >= 1 / 30)
                root.time = now
        }
    }

    // The text row: where the icon will land, then the text.
    Item {
        width: 380
        height: 84
        anchors.centerIn: parent
        visible: morph.showsText
        opacity: morph.textOpacity
        RowLayout {
            objectName: "morphText"
            x: 18 + morph.textOffset
            width: parent.width - 36
            height: parent.height
            spacing: 12
            Item { Layout.preferredWidth: 42; Layout.preferredHeight: 42 }
            NotificationText {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                notification: root.notification
                replyContext: root.replyContext
            }
        }
    }

    // The icon group: spinner, icon and badge.
    Item {
        id: group
        objectName: "morphIconGroup"
        width: 44
        height: 44
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: morph.groupOffset

        SpinnerArcItem {
            objectName: "morphSpinner"
            anchors.fill: parent
            visible: morph.showsSpinner
            opacity: morph.spinnerOpacity
            length: morph.spinnerArcEnd(root.time)
            startDegrees: morph.spinnerRotation(root.time)
        }

        NotificationIcon {
            objectName: "morphIcon"
            width: 42
            height: 42
            anchors.centerIn: parent
            scale: morph.iconScale
            notification: root.notification
        }

        StackBadge {
            objectName: "morphBadge"
            count: morph.badgeCount
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: morph.badgeOffset.x
            anchors.verticalCenterOffset: morph.badgeOffset.y
            scale: morph.showsBadge ? morph.badgeScale : 0.00001
            opacity: morph.showsBadge ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
            Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
        }
    }
}
