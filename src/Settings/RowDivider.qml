import QtQuick
import Quillanthor

// A hairline between rows, starting under the row texts.
Rectangle {
    x: 62
    width: (parent ? parent.width : 0) - 62
    height: 1
    color: SettingsPalette.primary
    opacity: 0.6 * 0.12
}
