import QtQuick
import QtQuick.Controls
import Quillanthor

// The cover of the tray card while a tool runs and while its result is shown: the title, a
// spinner on a soft disc (running) or the output's icon with a count badge (result), and the
// "Scarica" button that saves the result.
Item {
    id: root
    objectName: "trayJobView"

    required property TrayCardModel model
    property var saveAction: function () {}
    property bool live: true

    readonly property bool hasResult: model.hasResult

    Text {
        objectName: "trayJobTitle"
        x: (root.width - width) / 2
        y: 25 - height / 2
        width: Math.min(implicitWidth, root.width - 40)
        text: root.model.jobTitle
        font.family: CardStyle.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, root.hasResult ? 1 : 0.7)
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }

    Item {
        id: picture
        width: 72
        height: 72
        x: root.width / 2 - 36
        y: root.height / 2 + (root.hasResult ? -6 : 6) - 36
        Behavior on y { SpringAnimation { spring: 3; damping: 0.35 } }

        Item {
            objectName: "trayJobSpinner"
            anchors.fill: parent
            visible: !root.model.showsResultIcon
            PastelCircle {
                anchors.centerIn: parent
                color: TrayCardSource.ink
                diameter: 60
                ring: 0.45
            }
            NotchSpinner {
                anchors.centerIn: parent
                size: 30
                lineWidth: 3
                color: TrayCardSource.ink
                track: Qt.rgba(1, 1, 1, 0.12)
                period: 1.1
                sweep: function (t) { return TrayRules.spinnerSweep(t) }
                live: root.live
            }
        }
        Item {
            objectName: "trayJobIcon"
            anchors.fill: parent
            visible: root.model.showsResultIcon
            TrayImageItem {
                anchors.centerIn: parent
                width: 64
                height: 64
                image: root.model.resultIcon // qmllint disable
            }
            Rectangle {
                objectName: "trayJobBadge"
                visible: root.model.resultBadge.length > 0
                x: parent.width - width + 6
                y: -4
                width: Math.max(20, badgeText.implicitWidth + 10)
                height: 20
                radius: height / 2
                color: TrayCardSource.rim
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.model.resultBadge
                    font.family: CardStyle.fontFamily
                    font.pixelSize: 11
                    font.bold: true
                    color: "white"
                }
            }
        }
    }

    WideCardButton {
        objectName: "trayJobSave"
        visible: root.hasResult
        x: 10
        width: root.width - 20
        y: root.height - 30 - height / 2
        title: qsTr("Scarica")
        symbol: "arrow.down"
        hoverFill: TrayCardSource.rim
        action: function () { root.saveAction() }
        ToolTip.visible: hovering
        ToolTip.delay: 600
        ToolTip.text: qsTr("Copia in Download e mostra nel gestore dei file")
    }
}
