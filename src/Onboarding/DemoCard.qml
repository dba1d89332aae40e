import QtQuick
import Quillanthor

// The card inside the demo's black shape, at 68 % of its size: the notch's own card of the
// feature from the sample data, or the composed HUD (bar to ring), missed (pill to list) and
// tray demos. Looks only.
Item {
    id: root

    property int feature: 0
    required property DemoScreenState state
    property OnboardingModel model
    readonly property bool composed: feature === 2 /* hud */ || feature === 8 /* missed */ || feature === 4 /* tray */

    width: composed ? (feature === 4 ? 344 * 0.68 : state.dropFrame.width) : card.baseSize.width * 0.68
    height: composed ? (feature === 4 ? 216 * 0.68 : state.dropFrame.height) : card.baseSize.height * 0.68
    enabled: false

    Item {
        anchors.centerIn: parent
        width: card.baseSize.width
        height: card.baseSize.height
        scale: 0.68
        visible: !root.composed
        clip: true
        DemoCardItem {
            id: card
            objectName: "demoCardItem"
            anchors.fill: parent
            feature: root.feature
            model: root.model
            time: root.state.time
        }
    }

    // The volume HUD: the bar fades out during the first half of the second stage, the ring in
    // during the second half.
    Item {
        objectName: "demoHud"
        anchors.centerIn: parent
        visible: root.feature === 2
        scale: 0.68
        HUDCard {
            objectName: "demoHudBar"
            anchors.centerIn: parent
            width: 264; height: 74
            opacity: root.state.hudBarOpacity
            visible: opacity > 0
            kind: 0 /* volume */
            level: root.state.hudLevel
            targetLevel: root.state.hudLevel
            time: root.state.time
            ring: false
        }
        HUDCard {
            objectName: "demoHudRing"
            anchors.centerIn: parent
            width: 116; height: 116
            opacity: root.state.hudRingOpacity
            visible: opacity > 0
            kind: 0 /* volume */
            level: root.state.hudLevel
            targetLevel: root.state.hudLevel
            time: root.state.time
            ring: true
        }
    }

    // The missed notifications: the count pill opens into the list.
    Item {
        objectName: "demoMissed"
        anchors.centerIn: parent
        visible: root.feature === 8
        scale: 0.68
        Text {
            objectName: "demoMissedPill"
            anchors.centerIn: parent
            opacity: root.state.missedPillOpacity
            text: root.state.missedCount === 1 ? qsTr("1 notifica persa") : qsTr("%n notifiche perse", "", root.state.missedCount)
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Column {
            objectName: "demoMissedList"
            anchors.centerIn: parent
            width: 380
            height: root.state.missedListHeight
            opacity: root.state.missedListOpacity
            spacing: 8
            topPadding: 14
            Text { x: 20; text: qsTr("Notifiche perse"); color: "white"; font.pixelSize: 14; font.weight: Font.DemiBold }
            Repeater {
                model: Math.min(root.state.missedCount, 4)
                Rectangle { x: 16; width: 348; height: 50; radius: 14; color: Qt.rgba(1, 1, 1, 0.08) }
            }
        }
    }

    DemoTray {
        visible: root.feature === 4
        anchors.centerIn: parent
        scale: 0.68
    }
}
