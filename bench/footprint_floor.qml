import QtQuick
import QtQuick.Window

// The toolkit's floor for bench/app_footprint.py: the least a Qt Quick window of the notch
// panel's size costs, run by Debian's `qml` runtime on the same Qt and GL as the application.
// With "breathe" after "--" one dot's opacity follows the missed pill's wave, redrawn as often
// as the pill is (20 frames in a 1.8 s breath); without it nothing moves.
Window {
    id: window

    readonly property bool breathing: Qt.application.arguments.indexOf("breathe") >= 0
    // The pill's wave, w(t) = 0.5 − 0.5 cos(2πt / 1.8).
    readonly property real period: 1.8
    property real wave: 0

    width: 540
    height: 256
    visible: true
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "transparent"
    title: "footprint floor"

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: 200
        height: 32
        radius: 16
        color: "black"

        Row {
            anchors.centerIn: parent
            spacing: 7

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: window.breathing
                width: 8
                height: 8
                radius: 4
                color: "#ff3b30"
                opacity: 0.55 + 0.45 * window.wave
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "3 notifiche perse"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }

    Timer {
        running: window.breathing
        repeat: true
        interval: 1000 * window.period / 20
        onTriggered: window.wave = 0.5 - 0.5 * Math.cos(2 * Math.PI * (Date.now() / 1000) / window.period)
    }
}
