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
    // Seconds since the card came on screen, at the frame time. A row built that late (a
    // one-frame render) shows its pills as their reveals have left them by then.
    property real secondsShown: 0
    // When the current row came in, in the card's seconds; the first row came in with the card.
    property real rowSince: 0
    onRowChanged: {
        rowSince = secondsShown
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
                model: root.toolbar.pills.length // qmllint disable
                delegate: TrayRevealModifier {
                    id: wrapper
                    readonly property int position: model.index // qmllint disable
                    readonly property var pill: root.toolbar.pills[position] || ({}) // qmllint disable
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
                            secondsShown: root.secondsShown - root.rowSince // qmllint disable
                            symbol: wrapper.pill.symbol || "" // qmllint disable
                            glyph: wrapper.pill.glyph || "" // qmllint disable
                            help: wrapper.pill.help || "" // qmllint disable
                            enabled: wrapper.pill.enabled === true // qmllint disable
                            doneSymbol: wrapper.pill.doneSymbol || "" // qmllint disable
                            fills: wrapper.pill.fills === true // qmllint disable
                            reveal: wrapper.pill.reveal === undefined ? -1 : wrapper.pill.reveal // qmllint disable
                            busy: wrapper.pill.busy === true // qmllint disable
                            action: function () { root.toolbar.activate(wrapper.position) }
                        }
                    }
                    Component {
                        id: textPill
                        TrayTextPill {
                            secondsShown: root.secondsShown - root.rowSince // qmllint disable
                            title: wrapper.pill.title || "" // qmllint disable
                            help: wrapper.pill.help || "" // qmllint disable
                            enabled: wrapper.pill.enabled === true // qmllint disable
                            reveal: wrapper.pill.reveal === undefined ? -1 : wrapper.pill.reveal // qmllint disable
                            action: function () { root.toolbar.activate(wrapper.position) }
                        }
                    }
                }
            }
        }
    }
}
