import QtQuick
import Quillanthor

// A hint under a row: a plain divider, then the warning strip with its one button.
Column {
    id: root

    property string text: ""
    property string button: ""
    signal action()

    width: parent ? parent.width : 560
    Rectangle {
        width: root.width
        height: 1
        color: SettingsPalette.primary
        opacity: 0.6 * 0.12
    }
    PermissionHint {
        objectName: root.objectName + "Strip"
        width: root.width
        text: root.text
        button: root.button
        onAction: root.action()
    }
}
