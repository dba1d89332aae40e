import QtQuick
import Quillanthor

// The application's glyph, name and version under the sidebar.
Item {
    height: 54
    Rectangle {
        x: 14
        width: parent.width - 28
        height: 1
        color: SettingsPalette.primary
        opacity: 0.5 * 0.15
    }
    Row {
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Image {
            width: 30
            height: 30
            source: "qrc:/Quillanthor/Resources/images/AppGlyph.svg"
            sourceSize.width: 60
            sourceSize.height: 60
            smooth: true
        }
        Column {
            spacing: 1
            anchors.verticalCenter: parent.verticalCenter
            Text {
                text: "Quillanthor"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: SettingsPalette.primary
            }
            Text {
                objectName: "versionText"
                text: qsTr("Versione %1").arg(SettingsCatalog.appVersion())
                font.pixelSize: 11
                color: SettingsPalette.secondary
            }
        }
    }
}
