import QtQuick
import Quillanthor

// The Focus HUD: the mode's icon on a disc that lights up when the mode is on, its name and
// the word for its new state, from the leading edge.
Item {
    id: focus
    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true
    objectName: "focusHUDContent"

    property string name
    // System symbol of the mode.
    property string symbol
    // The mode was just turned on.
    property bool active: false

    Row {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 12

        Item {
            width: 40
            height: 40

            DiscGlow {
                objectName: "focusGlow"
                anchors.centerIn: parent
                diameter: 40
                glowRadius: 8
                color: HUDStyle.focusGrey
                opacity: focus.active ? 0.45 : 0
                visible: opacity > 0
                Behavior on opacity { enabled: focus.animated; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
            PastelCircle {
                objectName: "focusDisc"
                anchors.centerIn: parent
                diameter: 40
                color: focus.active ? HUDStyle.focusGrey : "white"
                ring: focus.active ? 0.55 : 0.18
                Behavior on color { enabled: focus.animated; ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
                Behavior on ring { enabled: focus.animated; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
            SymbolIconItem {
                objectName: "focusSymbol"
                anchors.centerIn: parent
                width: 20
                height: 20
                name: focus.symbol
                pointSize: 16
                color: focus.active ? "white" : Qt.rgba(1, 1, 1, 0.6)
                Behavior on color { enabled: focus.animated; ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 52
            spacing: 2

            Text {
                objectName: "focusName"
                width: parent.width
                text: focus.name
                font.family: CardStyle.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "focusState"
                text: focus.active ? qsTr("Attivata") : qsTr("Disattivata")
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.65)
            }
        }
    }
}
