import QtQuick
import Quillanthor

// Where a chat card shows its message's media: the voice-note control for a voice note, the
// fanned thumbnails otherwise. Placed by the card without arguments: the media is the enclosing
// card's (through MessageMediaHost).
Item {
    id: view
    objectName: "messageMediaView"

    readonly property MessageMediaHost host: mediaHost
    readonly property bool voice: mediaHost.hasMedia && mediaHost.kind === 4

    implicitWidth: !mediaHost.hasMedia ? 0 : voice ? voiceControl.implicitWidth : 50
    implicitHeight: !mediaHost.hasMedia ? 0 : voice ? 42 : 50

    MessageMediaHost {
        id: mediaHost
        view: view
    }
    VoiceMessageControl {
        id: voiceControl
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: view.voice
        host: mediaHost
    }
    MediaThumbStack {
        anchors.centerIn: parent
        visible: mediaHost.hasMedia && !view.voice
        host: mediaHost
    }
}
