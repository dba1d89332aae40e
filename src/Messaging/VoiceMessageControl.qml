import QtQuick
import QtQuick.Controls
import Quillanthor

// A voice note: the elapsed or total time and a round play/pause button whose ring fills as the
// note plays. Dimmed and disabled until the note's file is complete.
Item {
    id: control
    objectName: "voiceMessageControl"

    property MessageMediaHost host
    // The note as the host reads it (a test or a renderer may set these).
    property bool active: host ? host.active : false
    property bool hasVoice: host ? host.hasVoice : false
    property bool gaveUp: host ? host.gaveUp : false
    property real duration: host ? host.duration : 0
    // Seconds played, read every frame while the note plays.
    property real elapsed: 0
    readonly property string timeText: MediaViewStyle.voiceTimeLabel(duration, active, elapsed)
    readonly property real progress: MediaViewStyle.voiceProgress(duration, active, elapsed)
    readonly property string tooltip: MediaViewStyle.voiceTooltip(hasVoice, gaveUp, active)
    readonly property bool hovering: mouse.containsMouse

    implicitWidth: (timeLabel.visible ? timeLabel.implicitWidth + 8 : 0) + 42
    implicitHeight: 42
    width: implicitWidth
    height: 42

    onActiveChanged: elapsed = active && host ? host.elapsed() : 0
    FrameAnimation {
        running: control.active && control.host !== null
        onTriggered: control.elapsed = control.host.elapsed()
    }

    Text {
        id: timeLabel
        objectName: "voiceTime"
        anchors.verticalCenter: parent.verticalCenter
        x: 0
        visible: control.timeText.length > 0
        text: control.timeText
        font.family: CardStyle.fontFamily
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.6)
    }

    Item {
        id: face
        objectName: "voiceButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        opacity: control.hasVoice ? 1 : 0.4
        readonly property bool lifted: control.hovering && control.hasVoice
        scale: lifted ? 1.06 : 1
        Behavior on scale { SpringAnimation { spring: 6; damping: 0.6; epsilon: 0.002 } }

        SpinnerArcItem {
            objectName: "voiceRing"
            anchors.fill: parent
            lineWidth: 2
            color: Qt.rgba(1, 1, 1, control.active ? 1 : 0)
            trackColor: Qt.rgba(1, 1, 1, control.active ? 0.15 : 0)
            startDegrees: -90
            length: control.progress
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: width / 2
            color: Qt.rgba(0.22, 0.22, 0.22, 1)
            // Brightened by 0.08 under the pointer.
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "white"
                opacity: face.lifted ? 0.08 : 0
            }
        }
        MessagingGlyphItem {
            objectName: "voiceSymbol"
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: control.active ? 0 : 1
            width: 16
            height: 16
            name: control.active ? "pause.fill" : "play.fill"
            pointSize: 13
            color: "white"
        }
        Accessible.role: Accessible.Button
        Accessible.name: control.active ? qsTr("Pausa") : qsTr("Riproduci")
        Accessible.description: control.tooltip + " " + control.timeText
        Accessible.onPressAction: if (control.hasVoice && control.host) control.host.toggle()
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            // Disabled without a complete note; the pointer still gets the tooltip.
            onClicked: if (control.hasVoice && control.host) control.host.toggle()
        }
        ToolTip.visible: control.hovering
        ToolTip.delay: 700
        ToolTip.text: control.tooltip
    }
}
