import QtQuick

// The capsule that sends an answer; white, or the accent under the pointer; half transparent
// and deaf while disabled.
Rectangle {
    id: root

    property real buttonHeight: 28
    property bool enabledToSend: true
    signal activated
    readonly property bool lit: mouse.containsMouse && root.enabledToSend

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Invia")
    Accessible.onPressAction: if (root.enabledToSend) root.activated()

    implicitWidth: label.implicitWidth + 36
    implicitHeight: root.buttonHeight
    radius: height / 2
    opacity: root.enabledToSend ? 1 : 0.5
    color: root.lit ? Qt.rgba(0.85, 0.47, 0.34, 1) : "white"
    Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutQuad } }

    Text {
        id: label
        anchors.centerIn: parent
        text: qsTr("Invia")
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: root.lit ? "white" : "black"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabledToSend
        onClicked: root.activated()
    }
}
