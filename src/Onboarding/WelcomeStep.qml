import QtQuick
import Quillanthor

// The first step: the hero with the application's glyph, the title and a short description.
Column {
    id: root
    objectName: "welcomeStep"

    required property OnboardingModel model

    width: 720
    TovrinHero {
        notch: root.model.notch
        logo: true
        anchors.horizontalCenter: parent.horizontalCenter
    }
    OnbReveal {
        delay: 0.25
        width: 640; height: title.height
        anchors.horizontalCenter: parent.horizontalCenter
        OnbTitle {
            id: title
            width: 640
            singleLine: true
            lead: qsTr("Il tuo notch, ma ")
            mark: qsTr("tovrino.")
            size: 58
        }
    }
    OnbReveal {
        delay: 0.38
        width: 640; height: text.height + 10
        anchors.horizontalCenter: parent.horizontalCenter
        Text {
            id: text
            y: 10
            width: 640
            horizontalAlignment: Text.AlignHCenter
            color: Qt.rgba(1, 1, 1, 0.72)
            font.pixelSize: 16
            lineHeightMode: Text.FixedHeight
            lineHeight: 22
            text: qsTr("Notifiche, musica, volume, file e dispositivi escono dal notch\ncome una goccia d'inchiostro, e ci rientrano quando hai finito.")
        }
    }
}
