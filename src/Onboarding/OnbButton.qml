import QtQuick

// The onboarding's capsule button. Prominent: white with black text and an arrow (not when
// compact), dark grey with white text under the pointer; otherwise a faint white capsule.
Item {
    id: root

    property string text
    property bool prominent: false
    property bool compact: false
    signal clicked()

    readonly property bool hovering: area.containsMouse
    readonly property bool pressed: area.pressed

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (root.enabled) root.clicked()
    activeFocusOnTab: enabled
    Keys.onSpacePressed: if (root.enabled) root.clicked()
    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onEnterPressed: if (root.enabled) root.clicked()

    implicitWidth: row.implicitWidth + 2 * (compact ? 16 : 24)
    implicitHeight: compact ? 30 : 40

    Rectangle {
        objectName: "onbButtonCapsule"
        anchors.fill: parent
        radius: height / 2
        color: root.prominent ? (root.hovering ? Qt.rgba(0.22, 0.22, 0.22, 1) : "white")
                              : Qt.rgba(1, 1, 1, root.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }
    Rectangle {
        objectName: "onbButtonFocusRing"
        anchors.fill: parent
        anchors.margins: -3
        radius: height / 2
        color: "transparent"
        visible: root.activeFocus
        border.width: 2
        border.color: "#3d8bfd"
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        readonly property color ink: root.prominent && !root.hovering ? "black" : "white"
        Text {
            objectName: "onbButtonLabel"
            text: root.text
            color: row.ink
            font.pixelSize: root.compact ? 13 : 15
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "onbButtonArrow"
            visible: root.prominent && !root.compact
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2192"
            color: row.ink
            font.pixelSize: 14
            font.bold: true
        }
    }
    scale: pressed ? 0.96 : 1
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
