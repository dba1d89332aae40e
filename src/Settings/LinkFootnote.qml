import QtQuick
import Quillanthor

// The note under the notification-priority list: wrapped text with one link, "vai qui", that
// runs `tapped()` inside the application (nothing is opened). Nothing can be selected. Without a
// width from its container it measures itself 400 pt wide.
Text {
    id: root

    property url url: "quillanthor://settings/notification-apps"
    signal tapped()

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    width: 400
    height: Math.ceil(implicitHeight)
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: SettingsPalette.secondary
    linkColor: SettingsPalette.primary
    text: escaped(qsTr("Le 5 app con più notifiche. Trascina: chi sta in alto passa avanti.")) + "<br>"
          + escaped(qsTr("Se vuoi modificare le app che possono mandarti notifiche, %1."))
                .arg("<a href=\"" + root.url + "\"><u>" + escaped(qsTr("vai qui")) + "</u></a>")
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("vai qui")
    onLinkActivated: root.tapped()

    HoverHandler {
        cursorShape: root.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
