import QtQuick
import QtQuick.Layouts
import Quillanthor

// Elapsed time, the wave and the remaining time, ticking with the card's progress clock; the
// wave seeks when the player allows it. The labels take the row's `font` and `color`.
RowLayout {
    id: root
    objectName: "mediaProgressRow"

    required property MediaCardLayout layout
    property font font
    property color color: Qt.rgba(1, 1, 1, 0.85)
    property bool shadowed: false

    spacing: 10

    Text {
        objectName: "mediaElapsed"
        Layout.preferredWidth: 42
        horizontalAlignment: Text.AlignLeft
        text: root.layout.elapsedText
        font: root.font
        color: root.color
        maximumLineCount: 1
        style: root.shadowed ? Text.Raised : Text.Normal
        styleColor: Qt.rgba(0, 0, 0, 0.55)
    }
    WavyProgress {
        id: wave
        objectName: "mediaWave"
        Layout.fillWidth: true
        Layout.preferredHeight: 18
        progress: root.layout.progress
        playing: root.layout.isPlaying
        time: root.layout.now
        seekable: root.layout.canSeek
        reduceMotion: FrameClock.motionReduced()
        headRadius: dragging ? 6 : 4.5
        Behavior on headRadius { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        // Set without animation when first shown, then eased over 0.6 s at each change.
        amplitude: playing ? 1 : 0
        property bool shown: false
        Component.onCompleted: shown = true
        Behavior on amplitude {
            enabled: wave.shown
            NumberAnimation { duration: 600; easing.type: Easing.InOutQuad }
        }
        onSeekRequested: fraction => root.layout.seek(fraction)
    }
    Text {
        objectName: "mediaRemaining"
        Layout.preferredWidth: 52
        horizontalAlignment: Text.AlignRight
        text: root.layout.remainingText
        font: root.font
        color: root.color
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.floor(root.font.pixelSize * 0.8)
        style: root.shadowed ? Text.Raised : Text.Normal
        styleColor: Qt.rgba(0, 0, 0, 0.55)
    }
}
