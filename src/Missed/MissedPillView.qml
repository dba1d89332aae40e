import QtQuick
import Quillanthor

// The pill card: a breathing red dot and the missed count ("1 notifica persa", "N notifiche
// perse"), with a red sheen hanging from its top edge while the beacon is on. The black shape is
// the notch's own card shape; the card is exactly as large as the row needs (MissedViewRules.pillSize).
Item {
    id: root
    objectName: "missedPillView"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property CardLayout layout

    readonly property MissedNotifications missed: MissedCardSource.missed
    readonly property int count: missed ? missed.shownCount : 0
    readonly property bool hovering: render ? render.hovering : false
    readonly property bool reduceMotion: MissedViewRules.systemReduce
    readonly property real t: render ? render.time : 0
    readonly property bool sheenShown: MissedViewRules.beaconEnabled()

    // The sheen's own timeline: it breathes while the notch draws no frames.
    MissedTimeline {
        id: sheenTimeline
        objectName: "missedSheenTimeline"
        frameTime: root.t
        running: root.sheenShown && !root.reduceMotion
        ticksWhenStill: root.sheenShown
        waveStep: MissedViewRules.visibleWaveStep()
    }

    // The sheen: red at the top fading to clear at half the pill's height, inside the pill's
    // capsule, so its top corners follow the card's round ends wherever the view is drawn.
    Rectangle {
        objectName: "missedSheen"
        visible: root.sheenShown
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: parent.height
        radius: Math.min(width, height) / 2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(MissedViewRules.accentRed.r, MissedViewRules.accentRed.g, MissedViewRules.accentRed.b,
                               MissedViewRules.sheenAlpha(root.reduceMotion, sheenTimeline.time))
            }
            GradientStop {
                // Half the pill's height (16 of its 32 points) hangs from its top edge.
                position: MissedViewRules.pillSize(root.count).height * 0.5 / Math.max(1, root.height)
                color: "transparent"
            }
        }
    }

    Row {
        id: row
        objectName: "missedPillRow"
        anchors.verticalCenter: parent.verticalCenter
        x: 12 + (parent.width - 12 - 16 - width) / 2
        spacing: 7

        MissedDot {
            anchors.verticalCenter: parent.verticalCenter
            pulses: true
            hovering: root.hovering
            reduceMotion: root.reduceMotion
            time: root.t
        }
        Text {
            objectName: "missedPillLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: MissedViewRules.pillLabel(root.count)
            font.family: CardStyle.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "white"
            opacity: root.hovering ? 1 : 0.88
            Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        }
    }
}
