import QtQuick
import QtQuick.Layouts
import Quillanthor

// One answer option of a question: its badge, label and description.
Rectangle {
    id: root

    required property var option // label, description, number, selected
    property bool multi: false
    signal activated
    readonly property bool hovering: mouse.containsMouse
    Accessible.role: multi ? Accessible.CheckBox : Accessible.RadioButton
    Accessible.name: root.option.label || ""
    Accessible.description: root.option.description || ""
    Accessible.checkable: true
    Accessible.checked: !!root.option.selected
    Accessible.onPressAction: root.activated()
    Accessible.onToggleAction: root.activated()
    readonly property color askAccent: Qt.rgba(0.85, 0.47, 0.34, 1)

    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: root.option.selected ? Qt.rgba(0.85, 0.47, 0.34, 0.22) : Qt.rgba(1, 1, 1, root.hovering ? 0.14 : 0.08)
    border.width: 1
    border.color: root.option.selected ? Qt.rgba(0.85, 0.47, 0.34, 0.6) : Qt.rgba(1, 1, 1, root.hovering ? 0.16 : 0.08)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        AIQuestionBadge {
            content: root.multi ? "check" : "number"
            number: root.option.number
            checked: root.option.selected
            highlighted: root.hovering
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.option.label
                font.pixelSize: 14
                font.weight: Font.Medium
                color: "white"
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                visible: root.option.description.length > 0
                text: root.option.description
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.72)
                wrapMode: Text.Wrap
            }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.activated()
    }
}
