import QtQuick
import QtQuick.Layouts
import Quillanthor

// The three answers under an invitation card: "Rifiuta", "Forse", "Accetta". The first press
// chooses (the others fade and ignore presses) and reports the answer once. Placed by the
// notification card without arguments: by default the answer goes to MeetingViewHost.
Item {
    id: chips
    objectName: "inviteChipsView"

    // Called once with the chosen answer (0 accept, 1 maybe, 2 decline).
    property var action: function (response) { host.answer(response) }
    // The answer chosen, -1 before any (a view built again for the card keeps it).
    property int chosen: host.answered

    implicitHeight: 30

    function choose(response) {
        if (chips.chosen >= 0)
            return
        chips.chosen = response
        chips.action(response) // qmllint disable
    }

    MeetingViewHost {
        id: host
        view: chips
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        height: 30
        spacing: 8

        InviteButton {
            objectName: "inviteDecline"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: qsTr("Rifiuta")
            dimmed: chips.chosen >= 0 && chips.chosen !== 2
            onActivated: chips.choose(2)
        }
        InviteButton {
            objectName: "inviteMaybe"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: qsTr("Forse")
            dimmed: chips.chosen >= 0 && chips.chosen !== 1
            onActivated: chips.choose(1)
        }
        InviteButton {
            objectName: "inviteAccept"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            title: qsTr("Accetta")
            fill: CardStyle.acceptGreen
            dimmed: chips.chosen >= 0 && chips.chosen !== 0
            onActivated: chips.choose(0)
        }
    }
}
