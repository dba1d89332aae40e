import QtQuick
import Quillanthor

// One web messenger: its row with the status and the connect or disconnect button, and under it
// the QR code while linking, the password hint or the failure hint. `session` is one entry of the
// host's webMessengers.
Column {
    id: root

    property SettingsHost host
    property var session: ({})
    property string icon: ""
    property color tint: "gray"

    width: parent ? parent.width : 560

    SettingRow {
        objectName: "messengerRow"
        icon: root.icon
        tint: root.tint
        title: root.session.name || ""
        subtitle: root.session.subtitle || ""
        Row {
            spacing: 8
            StatusBadge {
                objectName: "messengerBadge"
                visible: root.session.ready !== true
                anchors.verticalCenter: parent.verticalCenter
                level: root.session.badgeLevel || "off"
                text: root.session.badgeText || ""
            }
            TovrinButton {
                objectName: "messengerButton"
                anchors.verticalCenter: parent.verticalCenter
                text: root.session.buttonTitle || ""
                prominent: root.session.connects === true
                destructive: root.session.connects !== true
                onClicked: root.session.connects ? root.host.connectMessenger(root.session.service)
                                               : root.host.disconnectMessenger(root.session.service)
            }
        }
    }

    RowDivider { visible: qr.visible }
    Item {
        id: qr
        objectName: "qrBlock"
        visible: root.session.qrBlock === true
        width: root.width
        height: Math.max(tile.height, texts.implicitHeight) + 24
        Rectangle {
            id: tile
            x: 14
            y: 12
            width: 172
            height: 172
            radius: 10
            color: "white"
            SettingsImage {
                objectName: "qrImage"
                anchors.fill: parent
                anchors.margins: 8
                sharp: true
                image: root.session.qrImage
            }
            BusyDots {
                objectName: "qrProgress"
                visible: !root.session.qrImage
                anchors.centerIn: parent
            }
        }
        Column {
            id: texts
            anchors.left: tile.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: tile.verticalCenter
            spacing: 6
            Text {
                width: parent.width
                text: qsTr("Inquadra il codice col telefono")
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: SettingsPalette.primary
            }
            Text {
                width: parent.width
                text: root.session.instructions || ""
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: SettingsPalette.secondary
            }
            Text {
                width: parent.width
                text: qsTr("Il codice si aggiorna da solo.")
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Qt.rgba(SettingsPalette.primary.r, SettingsPalette.primary.g, SettingsPalette.primary.b, 0.3)
            }
            Item { width: 1; height: 2 }
            TovrinButton {
                objectName: "showPageButton"
                text: qsTr("Mostra la pagina")
                onClicked: root.host.showMessengerPage(root.session.service)
            }
        }
    }

    RowDivider { visible: password.visible }
    PermissionHint {
        id: password
        objectName: "passwordHint"
        visible: (root.session.passwordHint || "") !== ""
        width: root.width
        text: root.session.passwordHint || ""
        button: root.session.pageButton || ""
        onAction: root.host.toggleMessengerPage(root.session.service)
    }

    RowDivider { visible: failure.visible }
    PermissionHint {
        id: failure
        objectName: "failureHint"
        visible: (root.session.failureHint || "") !== ""
        width: root.width
        text: root.session.failureHint || ""
        button: qsTr("Riprova")
        onAction: root.host.retryMessenger(root.session.service)
    }
}
