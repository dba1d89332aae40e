import QtQuick
import Quillanthor

Column {
    property string title: ""
    property string subtitle: ""
    spacing: 6
    leftPadding: 2
    bottomPadding: 2
    Text {
        objectName: "paneTitle"
        text: parent.title
        font.pixelSize: 24
        font.weight: Font.DemiBold
        font.letterSpacing: -0.3
        color: SettingsPalette.primary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Text {
        visible: parent.subtitle !== ""
        width: Math.min(520, implicitWidth)
        text: parent.subtitle
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: SettingsPalette.secondary
    }
}
