import QtQuick
import QtQuick.Layouts
import Quillanthor

// The tray card's row of buttons: the done row ("Fine") while the row of items is open, the
// main row (AirDrop, compress, convert, copy) or a tool row with the back pill. Each row that
// comes in is built anew, so its pills reveal or slide in.
Item {
    id: root
    objectName: "trayToolBar"

    readonly property TrayToolBarModel toolbar: TrayToolBarModel {}
    readonly property string row: toolbar.row
    onRowChanged: {
        rowLoader.active = false
        rowLoader.active = true
    }

    implicitHeight: 32

    Loader {
        id: rowLoader
        anchors.fill: parent
        sourceComponent: RowLayout {
            objectName: "trayToolRow"
            spacing: 6
            Repeater {
                model: root.toolbar.pills.length
                delegate: TrayRevealModifier {
                    id: wrapper
                    readonly property int position: model.index
                    readonly property var pill: root.toolbar.pills[position] || ({})
                    Layout.fillWidth: pill.kind === "text" || pill.fills === true
                    Layout.preferredWidth: pill.kind === "text" ? 60 : 42
                    Layout.preferredHeight: 32
                    index: pill.index || 0
                    shown: pill.shown !== false

                    Loader {
                        width: wrapper.width
                        height: 32
                        sourceComponent: wrapper.pill.kind === "text" ? textPill : iconPill
                    }
                    Component {
                        id: iconPill
                        TrayIconPill {
                            symbol: wrapper.pill.symbol || ""
                            glyph: wrapper.pill.glyph || ""
                            help: wrapper.pill.help || ""
                            enabled: wrapper.pill.enabled === true
                            doneSymbol: wrapper.pill.doneSymbol || ""
                            fills: wrapper.pill.fills === true
                            reveal: wrapper.pill.reveal === undefined ? -1 : wrapper.pill.reveal
                            busy: wrapper.pill.busy === true
                            action: function () { root.toolbar.activate(wrapper.position) }
                        }
                    }
                    Component {
                        id: textPill
                        TrayTextPill {
                            title: wrapper.pill.title || ""
                            help: wrapper.pill.help || ""
                            enabled: wrapper.pill.enabled === true
                            reveal: wrapper.pill.reveal === undefined ? -1 : wrapper.pill.reveal
                            action: function () { root.toolbar.activate(wrapper.position) }
                        }
                    }
                }
            }
        }
    }
}
