import QtQuick
import Quillanthor

// The HUD's symbol in a frame `size` × 1.7 wide and `size` × 1.4 high: for the volume the
// speaker that grows its waves with the level and shakes as it turns slashed; for the other
// kinds their symbol (the brightness sun turning with the level).
Item {
    id: icon
    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true
    objectName: "hudIcon"

    property int kind: 0
    property bool muted: false
    property real level: 0
    // The symbol's point size.
    property real size: 17
    property color tint: "white"
    readonly property bool isVolume: HUDStyle.isVolume(kind)
    readonly property bool slashed: isVolume && HUDStyle.speaker(level, muted, size).slashed

    width: size * 1.7
    height: size * 1.4

    HUDSpeaker {
        id: speaker
        objectName: "hudSpeaker"
        anchors.fill: parent
        visible: icon.isVolume
        level: icon.level
        muted: icon.muted
        tint: icon.tint
        pointSize: icon.size
        slash: icon.slashed ? 1 : 0
        Behavior on slash { enabled: icon.animated; NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        transform: [
            Scale {
                id: wiggleScale
                origin.x: speaker.width / 2
                origin.y: speaker.height / 2
            },
            Rotation {
                id: wiggleAngle
                origin.x: speaker.width / 2
                origin.y: speaker.height / 2
            }
        ]
    }

    // The shake as the speaker turns slashed or back: a squeeze and a swing, each springing home.
    ParallelAnimation {
        id: wiggle
        SequentialAnimation {
            NumberAnimation { target: wiggleScale; properties: "xScale,yScale"; to: 0.78; duration: 90; easing.type: Easing.InOutCubic }
            NumberAnimation { target: wiggleScale; properties: "xScale,yScale"; to: 1; duration: 400; easing.type: Easing.OutBack; easing.overshoot: 2.2 }
        }
        SequentialAnimation {
            NumberAnimation { target: wiggleAngle; property: "angle"; to: -9; duration: 70; easing.type: Easing.InOutCubic }
            NumberAnimation { target: wiggleAngle; property: "angle"; to: 7; duration: 90; easing.type: Easing.InOutCubic }
            NumberAnimation { target: wiggleAngle; property: "angle"; to: -4; duration: 90; easing.type: Easing.InOutCubic }
            NumberAnimation { target: wiggleAngle; property: "angle"; to: 0; duration: 250; easing.type: Easing.OutCubic }
        }
    }
    onSlashedChanged: if (isVolume && animated) wiggle.restart()

    SymbolIconItem {
        objectName: "hudSymbol"
        anchors.centerIn: parent
        visible: !icon.isVolume
        width: icon.size * 1.2
        height: icon.size * 1.2
        name: HUDStyle.symbolName(icon.kind, icon.muted, icon.level)
        pointSize: icon.size
        color: icon.tint
        rotation: HUDStyle.symbolRotation(icon.kind, icon.level)
    }
}
