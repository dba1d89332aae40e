import QtQuick
import QtQuick.Layouts
import Quillanthor

// A connection that was lost or came back: a round icon with the link's symbol, the label and
// the alert's title and detail. The icon drops in white and 0.45 s later takes the event's
// colour, a lost link being crossed out at that moment.
Item {
    id: root
    objectName: "connectionCard"

    // The card-view contract (see FrontCardSwitch.h).
    required property notchNotification card
    required property CardRender render
    required property ConnectionCardLayout layout

    // Seconds since the card was posted, on the frame time: the entrance beats follow it.
    readonly property real age: Math.max(0, root.render.time - root.layout.postedAt)

    readonly property bool appeared: root.age >= 0.1
    readonly property bool settled: root.age >= root.layout.settleDelay || FrameClock.motionReduced()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 14

        Item {
            id: icon
            objectName: "connectionIcon"
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            Layout.alignment: Qt.AlignVCenter
            scale: root.appeared ? 1 : 0.7
            opacity: root.appeared ? 1 : 0
            transform: Translate { y: root.appeared ? 0 : -6 }
            Behavior on scale { SpringAnimation { spring: 4; damping: 0.35; epsilon: 0.005 } }
            Behavior on opacity { NumberAnimation { duration: 250 } }

            PastelCircle {
                objectName: "connectionCircle"
                diameter: 52
                ring: 0.45
                color: root.settled ? root.layout.accent : "white"
                Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
            }
            SymbolIconItem {
                id: symbol
                objectName: "connectionSymbol"
                anchors.centerIn: parent
                width: 26
                height: 26
                pointSize: 21
                name: root.settled ? root.layout.settledSymbol : root.layout.startSymbol
                color: root.settled ? root.layout.accent : "white"
                Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
            }
            // The bounce as the icon settles.
            SequentialAnimation {
                id: bounce
                NumberAnimation { target: symbol; property: "scale"; to: 1.18; duration: 140; easing.type: Easing.OutQuad }
                NumberAnimation { target: symbol; property: "scale"; to: 1; duration: 260; easing.type: Easing.OutBack }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1
            CardEyebrow {
                Layout.fillWidth: true
                text: qsTr("Connessione")
            }
            Text {
                objectName: "connectionTitle"
                Layout.fillWidth: true
                text: root.layout.title
                color: "white"
                font.family: CardStyle.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "connectionDetail"
                Layout.fillWidth: true
                text: root.layout.detail
                color: root.layout.detailColor
                font.family: CardStyle.fontFamily
                font.pixelSize: 12
                font.weight: root.layout.lost ? Font.Medium : Font.Normal
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Item { Layout.minimumWidth: 4 }
    }

    onSettledChanged: if (settled && root.age < 1.5) bounce.start()
}
