import QtQuick
import Quillanthor

// Runs `copy` and shows "Copiata" for 1.6 s, lit up while it does.
TovrinButton {
    id: root

    signal copy()

    CopyFeedback { id: feedback }

    prominent: feedback.copied
    text: feedback.copied ? qsTr("Copiata") : qsTr("Copia")
    leadingSymbol: feedback.copied ? "checkmark" : "doc.on.doc"
    onClicked: {
        root.copy()
        feedback.pressed()
    }
}
