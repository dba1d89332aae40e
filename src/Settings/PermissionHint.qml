import QtQuick
import Quillanthor

// A warning strip with a prominent button and, when `secondaryTitle` is set, a plain one.
Item {
    id: root

    property string text: ""
    property string button: ""
    property string secondaryTitle: ""
    signal action()
    signal secondaryAction()

    width: parent ? parent.width : 560
    height: Math.max(34, hintText.implicitHeight, buttons.height) + 20

    Rectangle { anchors.fill: parent; color: Qt.rgba(1, 0.58, 0, 0.07) }
    RowIcon {
        id: warning
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        symbol: "exclamationmark.triangle.fill"
        tint: "#ff9500"
    }
    Text {
        id: hintText
        anchors.left: warning.right
        anchors.leftMargin: 12
        anchors.right: buttons.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: SettingsPalette.secondary
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        TovrinButton {
            objectName: "hintSecondary"
            visible: root.secondaryTitle !== ""
            text: root.secondaryTitle
            onClicked: root.secondaryAction()
        }
        TovrinButton {
            objectName: "hintPrimary"
            visible: root.button !== ""
            text: root.button
            prominent: true
            onClicked: root.action()
        }
    }
}
