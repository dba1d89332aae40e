import QtQuick
import Quillanthor

// The search over the application list, with its clear button and the count of applications.
Item {
    id: root

    property NotificationAppsList list

    width: parent ? parent.width : 560
    height: Math.max(34, field.implicitHeight) + 22

    RowIcon {
        id: glass
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        symbol: "magnifyingglass"
        tint: "#8e8e93"
    }
    TextInput {
        id: field
        objectName: "searchField"
        anchors.left: glass.right
        anchors.leftMargin: 12
        anchors.right: clear.visible ? clear.left : count.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.list ? root.list.query : ""
        onTextEdited: if (root.list) root.list.query = text
        font.pixelSize: 13
        color: SettingsPalette.primary
        clip: true
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("Cerca un'app")
        Text {
            visible: field.text === ""
            text: qsTr("Cerca un'app")
            font: field.font
            color: SettingsPalette.secondary
        }
    }
    SymbolIconItem {
        id: clear
        objectName: "clearSearch"
        visible: field.text !== ""
        anchors.right: count.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "xmark.circle.fill"
        pointSize: 13
        color: Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.3)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Cancella la ricerca")
        Accessible.onPressAction: if (root.list) root.list.query = ""
        TapHandler { onTapped: if (root.list) root.list.query = "" }
    }
    Text {
        id: count
        objectName: "appCount"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: root.list ? root.list.countText : ""
        font.pixelSize: 12
        color: SettingsPalette.secondary
    }
}
