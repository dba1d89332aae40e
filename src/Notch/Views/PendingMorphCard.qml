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

    // The card-view contract (see FrontCardSwitch.h): the layout's progress is 0 for the
    // placeholder and 1 for the full card.
    required property notchNotification card
    required property CardRender render
    required property PendingMorphLayout layout
    // The spinner's frame time (seconds since the reference date), ticked at most 30 times a second.
    property real time: FrameClock.now()

    FrameAnimation {
        running: root.layout.showsSpinner && root.visible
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
        visible: root.layout.showsText
        opacity: root.layout.textOpacity
        RowLayout {
            objectName: "morphText"
            x: 18 + root.layout.textOffset
            width: parent.width - 36
            height: parent.height
            spacing: 12
            Item { Layout.preferredWidth: 42; Layout.preferredHeight: 42 }
            NotificationText {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                card: root.card
                layout: root.layout.text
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
        anchors.horizontalCenterOffset: root.layout.groupOffset

        SpinnerArcItem {
            objectName: "morphSpinner"
            anchors.fill: parent
            visible: root.layout.showsSpinner
            opacity: root.layout.spinnerOpacity
            length: root.layout.spinnerArcEnd(root.time)
            startDegrees: root.layout.spinnerRotation(root.time)
        }

        NotificationIcon {
            objectName: "morphIcon"
            width: 42
            height: 42
            anchors.centerIn: parent
            scale: root.layout.iconScale
            card: root.card
        }

        StackBadge {
            objectName: "morphBadge"
            count: root.layout.badgeCount
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: root.layout.badgeOffset.x
            anchors.verticalCenterOffset: root.layout.badgeOffset.y
            scale: root.layout.showsBadge ? root.layout.badgeScale : 0.00001
            opacity: root.layout.showsBadge ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
            Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
        }
    }
}
