import QtQuick
import Quillanthor

// One permission: its icon and texts, and on the right "Attivo", "In attesa…", "Non serve su
// Linux" (a permission this system does not ask) or the grant button.
Rectangle {
    id: root

    required property OnboardingModel model
    property int permission: 0
    property bool granted: false
    property bool waiting: false
    property bool asked: true
    signal grant()

    width: 560
    height: row.implicitHeight + 26
    radius: 18
    color: Qt.rgba(1, 1, 1, 0.07)
    border.width: 1
    border.color: granted ? Qt.rgba(0.2, 0.78, 0.35, 0.45) : "transparent"
    Behavior on border.color { ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }

    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14
        PermissionIcon { permission: root.permission; size: 40; anchors.verticalCenter: parent.verticalCenter }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                text: root.model.title(root.permission)
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                text: root.model.subtitle(root.permission)
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
            }
        }
    }

    Item {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: trailing.width
        height: trailing.height
        readonly property string state: root.granted ? "granted" : !root.asked ? "notNeeded"
                                        : root.waiting ? "waiting" : "grant"
        objectName: "permissionTrailing_" + state
        Loader {
            id: trailing
            sourceComponent: parent.state === "granted" ? grantedRow : parent.state === "notNeeded" ? notNeeded
                             : parent.state === "waiting" ? waitingRow : grantButton
        }
    }
    Component {
        id: grantedRow
        Row {
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Attivo")
                color: Qt.rgba(0.35, 0.85, 0.5, 1)
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            SymbolIconItem { width: 22; height: 22; pointSize: 20; name: "checkmark.circle.fill"; color: Qt.rgba(0.2, 0.78, 0.35, 1) }
        }
    }
    Component {
        id: notNeeded
        Text {
            text: qsTr("Non serve su Linux")
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 12
        }
    }
    Component {
        id: waitingRow
        Row {
            spacing: 8
            Rectangle {
                width: 12; height: 12; radius: 6
                anchors.verticalCenter: parent.verticalCenter
                color: "transparent"
                border.color: Qt.rgba(1, 1, 1, 0.55)
                border.width: 2
            }
            Text { text: qsTr("In attesa…"); color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12 }
        }
    }
    Component {
        id: grantButton
        OnbButton {
            objectName: "grantButton"
            text: qsTr("Concedi")
            prominent: true
            compact: true
            onClicked: root.grant() // qmllint disable
        }
    }
}
