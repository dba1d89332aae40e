import QtQuick
import QtQuick.Layouts
import Quillanthor

// The media card's music layout: source glyph and output pill on top, title, artist and the
// three controls at the bottom, the progress row under them.
ColumnLayout {
    id: root
    objectName: "musicLayout"
    spacing: 0

    required property MediaCardLayout layout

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
            CardPictureItem {
                objectName: "mediaSourceIcon"
                anchors.fill: parent
                visible: root.layout.glyph === "music.note" && root.layout.hasSourceIcon
                image: root.layout.sourceIcon
            }
            SymbolIconItem {
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: root.layout.glyph === "music.note" && !root.layout.hasSourceIcon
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
                accessibleName: qsTr("Brano precedente")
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
                accessibleName: qsTr("Brano successivo")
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
