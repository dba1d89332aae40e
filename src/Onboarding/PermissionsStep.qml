import QtQuick
import Quillanthor

// The permissions this system asks for, each with its grant button, and how many are granted.
Column {
    id: root
    objectName: "permissionsStep"

    required property OnboardingModel model

    width: 720
    topPadding: model.notch.height + 26

    OnbReveal {
        delay: 0.05
        width: 720; height: title.height
        OnbTitle { id: title; width: 720; lead: qsTr("Tutto resta sul tuo "); mark: qsTr("computer."); size: 34 }
    }
    OnbReveal {
        delay: 0.12
        width: 720; height: sub.height + 6
        Text {
            id: sub
            y: 6
            width: 720
            horizontalAlignment: Text.AlignHCenter
            objectName: "permissionsIntro"
            text: root.model.permissionsIntro
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 14
        }
    }
    OnbReveal {
        delay: 0.18
        width: 720; height: progress.height + 16
        Row {
            id: progress
            y: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Row {
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        visible: root.model.asked[index] // qmllint disable
                        width: 34; height: 5; radius: 2.5
                        color: root.model.granted[index] ? Qt.rgba(0.2, 0.78, 0.35, 1) : Qt.rgba(1, 1, 1, 0.16) // qmllint disable
                    }
                }
            }
            Text {
                objectName: "permissionCount"
                text: root.model.countText
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }
    Item { width: 1; height: 18 }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        Repeater {
            model: 3
            OnbReveal {
                id: reveal
                required property int index
                delay: 0.24 + 0.08 * index
                width: 560; height: card.height
                PermissionCard {
                    id: card
                    objectName: "permissionCard" + reveal.index
                    model: root.model // qmllint disable
                    permission: reveal.index
                    granted: root.model.granted[reveal.index] // qmllint disable
                    asked: root.model.asked[reveal.index] // qmllint disable
                    waiting: root.model.waiting === reveal.index // qmllint disable
                    onGrant: root.model.send(0 /* grant */, reveal.index) // qmllint disable
                }
            }
        }
    }
}
