import QtQuick
import Quillanthor

// The last step: the hero with a check mark, the title, and a closing text that says where the
// missing permissions are when one is missing.
Column {
    id: root
    objectName: "doneStep"

    required property OnboardingModel model

    width: 720
    TovrinHero {
        notch: root.model.notch
        symbol: "checkmark"
        anchors.horizontalCenter: parent.horizontalCenter
    }
    OnbReveal {
        delay: 0.25
        width: 640; height: title.height
        anchors.horizontalCenter: parent.horizontalCenter
        OnbTitle {
            id: title
            width: 640
            lead: qsTr("Dai al notch\nqualcosa da ")
            mark: qsTr("fare.")
            size: 40
        }
    }
    OnbReveal {
        delay: 0.38
        width: 640; height: text.height + 10
        anchors.horizontalCenter: parent.horizontalCenter
        Text {
            id: text
            objectName: "doneText"
            y: 10
            width: 640
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.72)
            font.pixelSize: 16
            lineHeightMode: Text.FixedHeight
            lineHeight: 22
            text: root.model.allGranted
                ? qsTr("Quillanthor ora vive nel notch.\nLe impostazioni si aprono con un clic destro sul notch.")
                : qsTr("I permessi mancanti li trovi in Impostazioni › Permessi,\ncon un clic destro sul notch.")
        }
    }
}
