import QtQuick
import QtQuick.Layouts
import Quillanthor

// The media card's video layout: a 16:9 thumbnail beside the texts and the open-video button,
// a compact play button beside the progress row.
ColumnLayout {
    id: root
    objectName: "videoLayout"
    spacing: 0

    required property MediaCardLayout layout

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 16
        Layout.alignment: Qt.AlignTop
        spacing: 12

        Item {
            objectName: "videoThumbnail"
            Layout.preferredWidth: 128
            Layout.preferredHeight: 72
            ArtworkTile {
                anchors.fill: parent
                layout: root.layout
                radius: 12
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.14)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            Text {
                objectName: "mediaTitle"
                Layout.fillWidth: true
                text: root.layout.title
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.family: CardStyle.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "white"
            }
            Text {
                objectName: "mediaArtist"
                Layout.fillWidth: true
                text: root.layout.artist
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: CardStyle.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }
        OpenVideoButton {
            visible: root.layout.hasTrack
            Layout.alignment: Qt.AlignTop
            action: () => root.layout.openVideo()
        }
    }

    Item {
        Layout.fillHeight: true
        Layout.minimumHeight: 6
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 12
        spacing: 10
        MediaPlayButton {
            isPlaying: root.layout.isPlaying
            hoverFill: root.layout.accent
            action: () => root.layout.togglePlayback()
        }
        MediaProgressRow {
            Layout.fillWidth: true
            layout: root.layout
            font.family: CardStyle.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
