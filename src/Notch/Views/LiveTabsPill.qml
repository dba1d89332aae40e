import QtQuick
import Qt5Compat.GraphicalEffects
import Quillanthor

// A black capsule of live-tab icons under a live card: a white highlight marks the live view
// on show, moved `position` slots to the right; a click on an icon, or a drag across the pill,
// asks for another live view through the `select` signal.
Item {
    id: pill
    objectName: "liveTabsPill"

    // Tab ids in display order ("media", "meeting", "pomodoro", "ai.claude", …).
    property var tabs: []
    property string selected
    // The highlight's place in tab slots (fractional while a switch moves it).
    property real position: 0
    // The applications whose icons stand for the media and meeting tabs; without an icon the
    // tab shows its symbol.
    property string mediaBundleID: "com.spotify.client"
    property string meetingBundleID: ""
    // Asks for the live tab with that id.
    signal select(string tab)
    property string hovered: ""

    implicitWidth: 42 * tabs.length + 4
    implicitHeight: 46
    width: implicitWidth
    height: implicitHeight

    // The shadow: black at 0.35, blur radius 8, 3 pt down; drawn once per size, so the pill
    // moving under a live card costs nothing.
    CapsuleShadow {
        objectName: "liveTabsShadow"
        x: -2 * blurRadius
        y: 3 - 2 * blurRadius
        width: pill.width + 4 * blurRadius
        height: pill.height + 4 * blurRadius
        blurRadius: 8
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "black"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.16)
    }
    Rectangle {
        objectName: "liveTabsHighlight"
        x: 4 + pill.position * 42
        y: 4
        width: 38
        height: 38
        radius: 19
        color: "white"
    }
    readonly property var buttons: {
        const list = []
        for (let i = 0; i < tabs.length; ++i)
            list.push({ tab: tabs[i], selected: tabs[i] === selected, hovered: tabs[i] === hovered })
        return list
    }
    Repeater {
        model: pill.buttons
        delegate: Item {
            id: button
            required property var modelData
            required property int index
            signal entered(bool inside)
            signal tapped()
            objectName: "liveTab-" + modelData.tab
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.tab === "pomodoro" ? qsTr("Pomodoro")
                           : modelData.tab === "media" ? qsTr("Musica")
                           : modelData.tab === "meeting" ? qsTr("Riunione")
                           : ["Claude", "ChatGPT"][LiveCardMotion.aiTabTool(modelData.tab)] || modelData.tab
            Accessible.selected: modelData.selected
            Accessible.onPressAction: button.tapped()
            x: 4 + index * 42
            y: 4
            width: 38
            height: 38

            // The tab's icon, 22 × 22: the tomato, an AI tool's icon, the media player's or the
            // meeting application's icon, else the tab's symbol tinted black on the highlight and
            // white off it. Idle tabs are drawn at 0.6 saturation through a small layer; the
            // software renderer draws no effects and leaves them in full colour.
            Item {
                id: icon
                objectName: "liveTabIcon"
                anchors.centerIn: parent
                width: 22
                height: 22
                opacity: button.modelData.selected ? 1 : (button.modelData.hovered ? 0.9 : 0.55)
                scale: button.modelData.hovered && !button.modelData.selected ? 1.08 : 1
                readonly property real saturation: button.modelData.selected || button.modelData.hovered ? 1 : 0.6
                readonly property string aiSymbol: LiveCardMotion.aiTabSymbol(button.modelData.tab)
                readonly property string appID: button.modelData.tab === "media" ? pill.mediaBundleID
                    : (button.modelData.tab === "meeting" ? pill.meetingBundleID : "")
                layer.enabled: saturation < 1 && GraphicsInfo.api !== GraphicsInfo.Software
                // On only for idle tabs: saturation 0.6 is 0.4 of the way to grey.
                layer.effect: Desaturate {
                    desaturation: 0.4
                }

                TomatoIcon {
                    objectName: "liveTabTomato"
                    anchors.centerIn: parent
                    visible: button.modelData.tab === "pomodoro"
                    size: 22
                    original: true
                }
                AIToolIcon {
                    objectName: "liveTabAITool"
                    anchors.fill: parent
                    anchors.margins: -3
                    visible: icon.aiSymbol.length > 0
                    tool: LiveCardMotion.aiTabTool(button.modelData.tab)
                    symbol: icon.aiSymbol
                    tint: LiveCardMotion.aiTabTint(button.modelData.tab)
                }
                LiveTabAppIcon {
                    id: appIcon
                    objectName: "liveTabAppIcon"
                    anchors.fill: parent
                    visible: found
                    bundleID: icon.appID
                }
                SymbolIconItem {
                    objectName: "liveTabSymbol"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: (button.modelData.tab === "media" || button.modelData.tab === "meeting") && !appIcon.found
                    name: button.modelData.tab === "media" ? "music.note" : "video.fill"
                    pointSize: 13
                    color: button.modelData.selected ? "black" : "white"
                }
            }
            HoverHandler {
                onHoveredChanged: button.entered(hovered)
            }
            TapHandler {
                onTapped: button.tapped()
            }
        }
        onItemAdded: (index, item) => {
            const tab = pill.tabs[index]
            item.tapped.connect(() => pill.select(tab))
            item.entered.connect(inside => {
                if (inside)
                    pill.hovered = tab
                else if (pill.hovered === tab)
                    pill.hovered = ""
            })
        }
    }
    DragHandler {
        target: null
        dragThreshold: 6
        onCentroidChanged: {
            if (!active)
                return
            const i = LiveCardMotion.tabAt(centroid.position.x, pill.tabs.length)
            if (i >= 0 && pill.tabs[i] !== pill.selected)
                pill.select(pill.tabs[i])
        }
    }
}
