import QtQuick
import Quillanthor

// The usual content of a popover tile: one system symbol at 15 pt in primary.
SymbolIconItem {
    required property string symbolName
    property bool dark: SettingsPalette.dark

    name: symbolName
    color: PopoverStyle.primary(dark)
    pointSize: 15
    width: 20
    height: 20
}
