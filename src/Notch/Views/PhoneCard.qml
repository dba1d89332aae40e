import QtQuick
import QtQuick.Layouts
import Quillanthor

// A phone on a cable: its picture or symbol, the label, its name, a status line with a cable
// symbol and, once its level is known, a drawn battery. The picture and the name are frozen when
// the card comes on screen; the status and the battery follow the phone link live.
Item {
    id: root
    objectName: "phoneCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property PhoneCardLayout layout

    // Seconds since the card was posted, on the frame time: the entrance beats follow it.
    readonly property real age: Math.max(0, root.render.time - root.layout.postedAt)

    readonly property bool appeared: root.age >= 0.1

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 14

        Item {
            objectName: "phoneArt"
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            Layout.alignment: Qt.AlignVCenter
            scale: root.appeared ? 1 : 0.7
            opacity: root.appeared ? 1 : 0
            transform: Translate { y: root.appeared ? 0 : -6 }
            Behavior on scale { SpringAnimation { spring: 4; damping: 0.35; epsilon: 0.005 } }
            Behavior on opacity { NumberAnimation { duration: 250 } }

            CardPictureItem {
                objectName: "phonePicture"
                anchors.fill: parent
                visible: root.layout.hasPicture
                image: root.layout.picture
            }
            SymbolIconItem {
                id: artSymbol
                objectName: "phoneSymbol"
                anchors.centerIn: parent
                visible: !root.layout.hasPicture && root.layout.symbol.length > 0
                width: 36
                height: 36
                pointSize: 30
                name: root.layout.symbol
                color: "white"
            }
            Loader {
                anchors.fill: parent
                active: !root.layout.hasPicture && root.layout.symbol.length === 0 && ViewCatalog.has("DeviceIllustration")
                source: active ? ViewCatalog.url("DeviceIllustration") : ""
                // A phone without picture or symbol is drawn as a phone.
                onLoaded: item.category = "phone"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1
            CardEyebrow {
                Layout.fillWidth: true
                text: qsTr("Smartphone")
            }
            Text {
                objectName: "phoneTitle"
                Layout.fillWidth: true
                text: root.layout.title
                color: "white"
                font.family: CardStyle.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                SymbolIconItem {
                    id: cable
                    objectName: "cableSymbol"
                    Layout.preferredWidth: 13
                    Layout.preferredHeight: 13
                    pointSize: 12
                    name: "cable.connector"
                    color: root.layout.statusColor
                }
                Text {
                    objectName: "phoneStatus"
                    Layout.fillWidth: true
                    text: root.layout.statusText
                    color: root.layout.statusTextColor
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 12
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.OutQuad } }
                }
            }
        }

        Item { Layout.minimumWidth: 4; Layout.fillWidth: false }

        MacBatteryGlyph {
            objectName: "phoneBattery"
            Layout.alignment: Qt.AlignVCenter
            visible: root.layout.hasLevel
            level: root.appeared ? root.layout.level : 0
            tint: root.layout.batteryTint
            charging: root.layout.charging
            pulsing: false
            label: String(root.layout.level)
            fillWidth: root.layout.fillWidth(level)
        }
    }

    // The art symbol and the cable bounce once, 0.35 s after the card came on screen.
    SequentialAnimation {
        id: bounce
        ParallelAnimation {
            NumberAnimation { target: artSymbol; property: "scale"; to: 1.15; duration: 140; easing.type: Easing.OutQuad }
            NumberAnimation { target: cable; property: "scale"; to: 1.2; duration: 140; easing.type: Easing.OutQuad }
        }
        ParallelAnimation {
            NumberAnimation { target: artSymbol; property: "scale"; to: 1; duration: 260; easing.type: Easing.OutBack }
            NumberAnimation { target: cable; property: "scale"; to: 1; duration: 260; easing.type: Easing.OutBack }
        }
    }
    readonly property bool bounced: root.age >= 0.35
    onBouncedChanged: if (bounced && root.age < 1.5) bounce.start()

    Component.onCompleted: root.layout.freeze()
}
