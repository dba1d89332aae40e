import QtQuick
import Quillanthor

// The file tray's mock-up: a pile of a document and two photos with a count badge, over the
// tray's four action pills.
Column {
    id: root

    width: 320
    height: 176
    padding: 10
    spacing: 10

    Rectangle {
        width: 300
        height: 114
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.11)
        SymbolIconItem {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: -16
            anchors.verticalCenterOffset: 2
            width: 70; height: 70; pointSize: 56
            rotation: -14
            name: "doc.fill"
            color: "white"
        }
        Repeater {
            model: [{ symbol: "mountain.2.fill", from: Qt.rgba(0.93, 0.93, 0.96, 1), to: Qt.rgba(0.66, 0.55, 0.91, 1), angle: 9, dx: 14, dy: -2 },
                    { symbol: "sun.max.fill", from: Qt.rgba(0.95, 0.44, 0.24, 1), to: Qt.rgba(0.94, 0.56, 0.66, 1), angle: -3, dx: 0, dy: 0 }]
            Rectangle {
                required property var modelData
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: modelData.dx
                anchors.verticalCenterOffset: modelData.dy
                width: 66; height: 52; radius: 5
                rotation: modelData.angle
                border.width: 2.5
                border.color: "white"
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: modelData.from } // qmllint disable
                    GradientStop { position: 1; color: modelData.to } // qmllint disable
                }
                SymbolIconItem {
                    anchors.centerIn: parent
                    width: 22; height: 22; pointSize: 20
                    name: modelData.symbol // qmllint disable
                    color: Qt.rgba(1, 1, 1, 0.75)
                }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 26 + 33
            anchors.verticalCenterOffset: -8 - 26
            width: 22; height: 22; radius: 11
            color: Qt.rgba(0.22, 0.22, 0.22, 1)
            Text { anchors.centerIn: parent; text: qsTr("3"); color: "white"; font.pixelSize: 12; font.bold: true }
        }
    }
    Row {
        objectName: "demoTrayToolbar"
        spacing: 6
        Repeater {
            model: [{ symbol: "dot.radiowaves.left.and.right", glyph: "airDrop" },
                    { symbol: "rectangle.compress.vertical", glyph: "" },
                    { symbol: "photo.on.rectangle.angled", glyph: "" },
                    { symbol: "doc.on.doc", glyph: "" }]
            TrayIconPill {
                required property var modelData
                required property int index
                width: 70
                height: 32
                enabled: true
                fills: true
                symbol: modelData.symbol
                glyph: modelData.glyph
                reveal: index
            }
        }
    }
}
