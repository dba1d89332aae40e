import QtQuick
import Quillanthor

// The card of a group: a rounded rectangle of radius 28 in the resting or strong fill.
Rectangle {
    property bool highlighted: false
    radius: 28
    color: highlighted ? SettingsPalette.settingsFillStrong : SettingsPalette.settingsFill
}
