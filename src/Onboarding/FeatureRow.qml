import QtQuick
import Quillanthor

// A row of the tour: the feature's icon on its pastel disc (with the filling ring while it is
// highlighted), title and subtitle. The whole row takes the click.
Item {
    id: root

    required property FeatureTour tour
    property int feature: 0
    property bool selected: false
    property int restart: 0
    property real duration: 3.4
    signal clicked()

    Accessible.role: Accessible.PageTab
    Accessible.name: root.tour.title(root.feature)
    Accessible.description: root.tour.subtitle(root.feature)
    Accessible.selected: root.selected
    Accessible.onPressAction: root.clicked()
    activeFocusOnTab: true
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    // When the ring started filling: each newly highlighted row and each click start it empty.
    property real ringStart: OnboardingTicker.uptime
    onSelectedChanged: if (selected) ringStart = OnboardingTicker.uptime
    onRestartChanged: if (selected) ringStart = OnboardingTicker.uptime
    readonly property color tint: root.tour.tint(feature)

    width: 320
    height: Math.max(32, texts.implicitHeight) + 16
    opacity: selected ? 1 : 0.6
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, root.selected ? 0.10 : area.containsMouse ? 0.05 : 0)
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
    }
    Item {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 32; height: 32
        PastelCircle { diameter: 32; ring: 0.45; color: root.tint }
        Canvas {
            id: ring
            objectName: "featureProgress"
            visible: root.selected
            anchors.fill: parent
            readonly property real progress: Math.max(0, Math.min(1, (OnboardingTicker.uptime - root.ringStart) / root.duration))
            onProgressChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = root.tint
                ctx.lineWidth = 2
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(16, 16, 15, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * progress)
                ctx.stroke()
            }
        }
        SymbolIconItem {
            anchors.centerIn: parent
            width: 16; height: 16; pointSize: 13
            name: root.tour.symbol(root.feature)
            color: root.tint
        }
    }
    Column {
        id: texts
        x: 10 + 32 + 12
        width: root.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            text: root.tour.title(root.feature)
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            text: root.tour.subtitle(root.feature)
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
