import QtQuick
import QtQuick.Layouts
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

        Loader {
            anchors.fill: parent
            sourceComponent: root.layout.videoLayout ? videoLayout : musicLayout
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

    Component {
        id: musicLayout

        ColumnLayout {
            objectName: "musicLayout"
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 16
                Layout.alignment: Qt.AlignTop
                spacing: 8

                Item {
                    objectName: "mediaSourceGlyph"
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    Layout.alignment: Qt.AlignTop
                    SpotifyGlyphItem {
                        objectName: "spotifyGlyph"
                        anchors.fill: parent
                        visible: root.layout.glyph === "spotify"
                    }
                    MediaGlyphItem {
                        anchors.fill: parent
                        visible: root.layout.glyph === "play.rectangle.fill"
                        name: "play.rectangle.fill"
                        pointSize: 18
                    }
                    SymbolIconItem {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        visible: root.layout.glyph === "music.note"
                        name: "music.note"
                        pointSize: 17
                        color: "white"
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                }
                Rectangle {
                    objectName: "mediaOutputPill"
                    visible: root.layout.outputShown
                    Layout.preferredHeight: 26
                    Layout.preferredWidth: Math.min(200, pill.implicitWidth + 20)
                    Layout.alignment: Qt.AlignTop | Qt.AlignRight
                    radius: 13
                    color: Qt.rgba(1, 1, 1, 0.92)
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, 180)
                        spacing: 5
                        SymbolIconItem {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            name: root.layout.outputSymbol
                            pointSize: 10.5
                            color: "black"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 180 - 19)
                            text: root.layout.outputName
                            elide: Text.ElideRight
                            font.family: CardStyle.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: "black"
                        }
                    }
                }
            }

            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: 6
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.alignment: Qt.AlignBottom
                spacing: 10

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: titleBlock.implicitHeight
                    clip: true

                    ColumnLayout {
                        id: titleBlock
                        objectName: "mediaTitleBlock"
                        width: parent.width
                        spacing: 1
                        readonly property string key: root.layout.trackKey
                        // Only a change of track slides: the first key the card shows does not.
                        property string shownKey
                        onKeyChanged: {
                            if (shownKey !== "" && key !== shownKey)
                                slideIn.restart();
                            shownKey = key;
                        }

                        ParallelAnimation {
                            id: slideIn
                            NumberAnimation {
                                target: titleBlock
                                property: "x"
                                from: root.layout.slideForward ? 30 : -30
                                to: 0
                                duration: 380
                                easing.type: Easing.OutCubic
                            }
                            NumberAnimation { target: titleBlock; property: "opacity"; from: 0; to: 1; duration: 380 }
                        }

                        Text {
                            objectName: "mediaTitle"
                            Layout.fillWidth: true
                            text: root.layout.title
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: CardStyle.fontFamily
                            font.pixelSize: 17
                            font.weight: Font.Bold
                            color: "white"
                            style: Text.Raised
                            styleColor: Qt.rgba(0, 0, 0, 0.55)
                        }
                        Text {
                            objectName: "mediaArtist"
                            Layout.fillWidth: true
                            text: root.layout.artist
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: CardStyle.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: Qt.rgba(1, 1, 1, 0.85)
                        }
                    }
                }

                Row {
                    objectName: "mediaControls"
                    spacing: 9
                    Layout.alignment: Qt.AlignVCenter
                    MediaGlyphButton {
                        objectName: "mediaPrevious"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "backward.end"
                        action: () => root.layout.skip(false)
                    }
                    MediaPlayButton {
                        isPlaying: root.layout.isPlaying
                        hoverFill: root.layout.accent
                        action: () => root.layout.togglePlayback()
                    }
                    MediaGlyphButton {
                        objectName: "mediaNext"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "forward.end"
                        action: () => root.layout.skip(true)
                    }
                }
            }

            MediaProgressRow {
                Layout.fillWidth: true
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                Layout.topMargin: 8
                Layout.bottomMargin: 14
                layout: root.layout
                shadowed: true
                font.family: CardStyle.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
    }

    Component {
        id: videoLayout

        ColumnLayout {
            objectName: "videoLayout"
            spacing: 0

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
    }
}
