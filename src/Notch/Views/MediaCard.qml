import QtQuick
import Quillanthor

// What plays now: the music layout (artwork behind a dark gradient, source glyph and output
// pill on top, title, artist and the three controls at the bottom, the progress row under them)
// or, for a browser's media, the video layout (a 16:9 thumbnail beside the texts, an open-video
// button, a compact play button beside the progress row, over a blurred copy of the artwork).
// It can open with an intro line that hides the content for 2 s.
Item {
    id: root
    objectName: "mediaCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property MediaCardLayout layout

    readonly property bool intro: root.layout.showingIntro

    Item {
        id: content
        objectName: "mediaContent"
        anchors.fill: parent
        enabled: !root.intro
        opacity: root.intro ? 0 : 1
        transform: Translate {
            y: root.intro ? 10 : 0
            Behavior on y {
                SequentialAnimation {
                    PauseAnimation { duration: root.intro ? 0 : 420 }
                    NumberAnimation { duration: 500; easing.type: Easing.InOutQuad }
                }
            }
        }
        Behavior on opacity {
            SequentialAnimation {
                PauseAnimation { duration: root.intro ? 0 : 420 }
                NumberAnimation { duration: 500; easing.type: Easing.InOutQuad }
            }
        }

        // The backdrop takes the card's own rounded shape: the group clips the card to a
        // rectangle only.
        Item {
            objectName: root.layout.videoLayout ? "videoBackdrop" : "musicBackdrop"
            anchors.fill: parent
            readonly property real corner: root.layout.cornerRadius(root.width, root.height)

            Rectangle {
                anchors.fill: parent
                radius: parent.corner
                color: "black"
            }
            ArtworkTile {
                anchors.fill: parent
                radius: parent.corner
                layout: root.layout
                blur: root.layout.videoLayout ? 30 : 0
                opacity: root.layout.videoLayout ? 0.55 : 1
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.corner
                color: Qt.rgba(0, 0, 0, root.layout.videoLayout ? 0.45 : 0.28)
            }
            Rectangle {
                anchors.fill: parent
                radius: parent.corner
                visible: !root.layout.videoLayout
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.1) }
                    GradientStop { position: 0.45; color: Qt.rgba(0, 0, 0, 0.3) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.85) }
                }
            }
        }

        MediaMusicLayout {
            anchors.fill: parent
            visible: !root.layout.videoLayout
            layout: root.layout
        }
        MediaVideoLayout {
            anchors.fill: parent
            visible: root.layout.videoLayout
            layout: root.layout
        }
    }

    Text {
        objectName: "mediaIntroLine"
        anchors.centerIn: parent
        text: qsTr("Il tuo prossimo brano sta arrivando")
        font.family: CardStyle.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: "white"
        opacity: root.intro ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutQuad } }
    }
}
