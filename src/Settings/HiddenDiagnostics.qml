import QtQuick
import Quillanthor

// The diagnostics row, shown only while Option (Alt) is held.
Column {
    id: root

    property SettingsHost host

    OptionKeyWatcher { id: option }

    SettingsGroup {
        objectName: "diagnosticsGroup"
        width: root.width
        visible: opacity > 0
        opacity: option.optionDown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        SettingRow {
            icon: "doc.on.clipboard.fill"
            tint: "#5856d6"
            title: qsTr("Copia diagnostica")
            subtitle: qsTr("Da incollare quando qualcosa non va.")
            CopyButton {
                objectName: "copyDiagnostics"
                onCopy: if (root.host) root.host.diagnosticsReport()
            }
        }
    }
}
