import QtQuick
import Quillanthor

// The program's own message card: its title on one line, centred even when wider than the card;
// or, for the greeting and the goodbye, the title in capitals turning round a waving hand.
Item {
    id: root
    objectName: "messageCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property MessageCardLayout layout

    Text {
        objectName: "messageText"
        anchors.centerIn: parent
        visible: !root.layout.wave
        text: root.layout.text
        color: "white"
        font.family: CardStyle.fontFamily
        // 13.5 pt: pixel sizes are whole, so a 14 pt line drawn at 96 %.
        font.pixelSize: 14
        scale: 13.5 / 14
        font.weight: Font.DemiBold
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }

    Item {
        objectName: "messageWave"
        anchors.fill: parent
        visible: root.layout.wave

        CircularText {
            objectName: "messageRing"
            anchors.centerIn: parent
            text: root.layout.ringText
            radius: 40
            opacity: 0.9
            rotation: root.layout.rotationAt(root.render ? root.render.time : 0)
        }
        WavingHand {
            anchors.centerIn: parent
            size: 30
        }
    }
}
