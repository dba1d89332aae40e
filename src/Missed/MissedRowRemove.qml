import QtQuick
import Quillanthor

// The row's remove control: an "xmark"; the row then collapses in place.
MissedRoundControl {
    objectName: "missedRowRemove"
    help: qsTr("Togli questa notifica")

    Repeater {
        model: [45, -45]
        Rectangle {
            required property int modelData
            anchors.centerIn: parent
            width: 10
            height: 2
            radius: 1
            color: "white"
            rotation: modelData
            antialiasing: true
        }
    }
}
