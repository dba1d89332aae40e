import QtQuick
import Quillanthor

Text {
    property string title: ""
    leftPadding: 4
    text: title
    font.pixelSize: 13
    font.weight: Font.DemiBold
    color: SettingsPalette.primary
    Accessible.role: Accessible.Heading
    Accessible.name: title
    // A group without a title has no heading to read.
    Accessible.ignored: title === ""
}
