import QtQuick
import Quillanthor

// The menu popover's content: the title card (with the version and three tiles once setup is
// done) over the drifting backdrop, the rows, a separator and the quit row. Everything it shows
// and does comes from `popover`; it asks to close through the model.
Item {
    id: view
    objectName: "menuPopoverView"

    required property MenuPopover popover
    property bool dark: SettingsPalette.dark
    // Drawn frames move the backdrop; off for still renders.
    property bool live: true
    readonly property color primary: PopoverStyle.primary(dark)

    // The keyboard starts here: Tab walks the tiles and rows, Escape closes.
    focus: true
    Accessible.role: Accessible.PopupMenu
    Accessible.name: "Quillanthor"
    Keys.onEscapePressed: if (view.Window.window) view.Window.window.close()
    Keys.onUpPressed: view.moveFocus(false)
    Keys.onDownPressed: view.moveFocus(true)
    // Once the popover has the keyboard its first control shows that it does.
    property bool focusPlaced: false
    Window.onActiveChanged: {
        if (Window.active && !view.focusPlaced) {
            view.focusPlaced = true
            view.moveFocus(true)
        }
    }

    // The arrows step through the tiles and rows as Tab does.
    function moveFocus(forward) {
        const from = view.Window.activeFocusItem || view
        const next = from.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    // At least 220, wider when a row needs it (the rows then elide nothing).
    property real widestRow: 0
    implicitWidth: Math.max(220, widestRow + 12)
    width: implicitWidth
    implicitHeight: column.implicitHeight
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: PopoverStyle.popoverBacking(view.dark)
    }

    FrameAnimation {
        running: view.live && view.visible
        onTriggered: backdrop.time = view.popover.flowTime()
    }

    Column {
        id: column
        width: view.width
        spacing: 0

        Item {
            objectName: "popoverCard"
            width: column.width
            height: card.height + 6
            Item {
                id: card
                x: 6
                y: 6
                width: parent.width - 12
                height: cardColumn.implicitHeight + 16 + (view.popover.setupDone ? 10 : 14)
                PopoverCardBackdrop {
                    id: backdrop
                    anchors.fill: parent
                    dark: view.dark
                    time: view.popover.flowTime()
                }
                Column {
                    id: cardColumn
                    x: 10
                    y: 16
                    width: parent.width - 20
                    spacing: view.popover.setupDone ? 12 : 0
                    Column {
                        width: parent.width
                        spacing: 2
                        Text {
                            objectName: "popoverTitle"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Quillanthor"
                            font.pixelSize: 16
                            font.bold: true
                            color: view.primary
                        }
                        Text {
                            objectName: "popoverVersion"
                            visible: view.popover.setupDone
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: view.popover.versionText
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: view.primary
                            opacity: 0.6
                        }
                    }
                    Row {
                        objectName: "popoverTiles"
                        visible: view.popover.setupDone
                        width: parent.width
                        spacing: 6
                        readonly property real tileWidth: (width - 2 * spacing) / 3
                        PopoverTile {
                            objectName: "appearanceTile"
                            width: parent.tileWidth
                            help: qsTr("Personalizza")
                            dark: view.dark
                            onActivated: view.popover.activate("appearance")
                            TileSymbol {
                                anchors.centerIn: parent
                                symbolName: view.popover.outlineSymbol("paintpalette.fill")
                                dark: view.dark
                            }
                        }
                        PopoverTile {
                            objectName: "settingsTile"
                            width: parent.tileWidth
                            help: qsTr("Impostazioni…")
                            dark: view.dark
                            onActivated: view.popover.activate("settings")
                            TileSymbol {
                                anchors.centerIn: parent
                                symbolName: view.popover.outlineSymbol("gearshape.fill")
                                dark: view.dark
                            }
                        }
                        PopoverTile {
                            objectName: "pomodoroTile"
                            width: parent.tileWidth
                            help: view.popover.pomodoroHelp
                            dark: view.dark
                            onActivated: view.popover.activate("pomodoro")
                            SymbolIconItem {
                                anchors.centerIn: parent
                                visible: view.popover.pomodoroIdle
                                name: "Pomodoro"
                                color: view.primary
                                pointSize: 14
                                width: 16
                                height: 16
                            }
                            Text {
                                objectName: "pomodoroTime"
                                anchors.centerIn: parent
                                visible: !view.popover.pomodoroIdle
                                text: view.popover.pomodoroText
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: view.primary
                            }
                        }
                    }
                }
            }
        }

        Column {
            objectName: "popoverRows"
            x: 6
            topPadding: 6
            bottomPadding: 6
            width: column.width - 12
            spacing: 2
            Repeater {
                model: view.popover.rows
                // Qt 6.4's qmllint cannot see ids outside a delegate with required properties; the marked
                // lines read the popover's own ids, which exist for the delegate's whole life.
                PopoverRow {
                    required property var modelData
                    objectName: "row_" + modelData.id
                    width: column.width - 12 // qmllint disable unqualified
                    label: modelData.label
                    symbol: modelData.symbol
                    enabled: modelData.enabled
                    destructive: modelData.destructive
                    badge: modelData.badge
                    dark: view.dark // qmllint disable unqualified
                    onActivated: view.popover.activate(modelData.id) // qmllint disable unqualified
                    onImplicitWidthChanged: view.widestRow = Math.max(view.widestRow, implicitWidth) // qmllint disable unqualified
                    Component.onCompleted: view.widestRow = Math.max(view.widestRow, implicitWidth) // qmllint disable unqualified
                }
            }
        }

        Rectangle {
            objectName: "popoverSeparator"
            width: column.width
            height: 1
            color: PopoverStyle.separator(view.dark)
        }

        Item {
            width: column.width
            height: quitRow.height + 12
            PopoverRow {
                id: quitRow
                objectName: "row_quit"
                x: 6
                y: 6
                width: parent.width - 12
                label: qsTr("Esci da Quillanthor")
                symbol: "power"
                destructive: true
                dark: view.dark
                onActivated: view.popover.activate("quit")
            }
        }
    }
}
