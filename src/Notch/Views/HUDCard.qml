import QtQuick
import Quillanthor

// The heads-up display drawn in place of the system's own when a level, caps lock, Focus or the
// lock changes: by kind, the Focus content, the caps-lock drop, the unlock padlock, the level
// ring or the bar layout (badge, title, percentage and segmented bar). Fills the frame it is
// given; the root view frames, scales, fades and clips it. Redrawn every frame from the values
// handed in; it keeps no state but the small animations of its parts.
Item {
    id: hud
    objectName: "hudCard"

    // NotchHUD.Kind.
    property int kind: 0
    // Volume: the output is muted; caps lock: caps lock is off.
    property bool muted: false
    // The level drawn this frame and the level last set (shown as the percentage), 0 … 1.
    property real level: 0
    property real targetLevel: 0
    // Negative when the level went down.
    property real direction: 0
    // Frame time and unlock click time, seconds on one clock.
    property real time: 0
    property real unlockClickTime: 0
    property real timeScale: 1
    // Level HUDs are drawn as a ring.
    property bool ring: false
    property bool locked: false
    property string focusName
    property string focusSymbol: "moon.fill"
    property bool focusActive: false

    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true

    readonly property string content: HUDStyle.content(kind, ring)
    readonly property size padding: HUDStyle.contentPadding(kind, ring)

    Item {
        id: frame
        anchors.fill: parent
        anchors.leftMargin: hud.padding.width
        anchors.rightMargin: hud.padding.width
        anchors.topMargin: hud.padding.height
        anchors.bottomMargin: hud.padding.height

        FocusHUDContent {
            anchors.fill: parent
            visible: hud.content === "focus"
            name: hud.focusName
            symbol: hud.focusSymbol
            active: hud.focusActive
            animated: hud.animated
        }
        Item {
            anchors.fill: parent
            id: capsDrop
            visible: hud.content === "capsLock"
            objectName: "capsLockDrop"
            readonly property bool on: !hud.muted

            DiscGlow {
                anchors.centerIn: parent
                diameter: 34
                glowRadius: 7
                color: "white"
                opacity: capsDrop.on ? 0.4 : 0
                visible: opacity > 0
                Behavior on opacity { enabled: hud.animated; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
            PastelCircle {
                anchors.centerIn: parent
                color: "white"
                diameter: 34
                ring: capsDrop.on ? 0.55 : 0.18
                Behavior on ring { enabled: hud.animated; NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
            SymbolIconItem {
                objectName: "capsLockSymbol"
                anchors.centerIn: parent
                width: 18
                height: 18
                name: HUDStyle.symbolName(hud.kind, hud.muted, hud.level)
                pointSize: 15
                color: capsDrop.on ? "white" : Qt.rgba(1, 1, 1, 0.5)
                Behavior on color { enabled: hud.animated; ColorAnimation { duration: 200; easing.type: Easing.OutQuad } }
            }
        }
        UnlockHUDContent {
            anchors.fill: parent
            visible: hud.content === "unlock"
            time: hud.time
            clickTime: hud.unlockClickTime
            timeScale: hud.timeScale
            locked: hud.locked
            animated: hud.animated
        }
        SegmentedLevelRing {
            anchors.fill: parent
            visible: hud.content === "ring"
            kind: hud.kind
            level: hud.level
            muted: hud.muted && HUDStyle.isVolume(hud.kind)
            time: hud.time
            segments: 32
            animated: hud.animated
        }
        Row {
            anchors.fill: parent
            visible: hud.content === "bar"
            objectName: "hudBarLayout"
            spacing: 12

            HUDBadge {
                anchors.verticalCenter: parent.verticalCenter
                kind: hud.kind
                level: hud.level
                muted: hud.muted
                diameter: 40
                iconSize: 17
                animated: hud.animated
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 52
                spacing: 8

                Item {
                    width: parent.width
                    height: Math.max(title.height, percentage.height)

                    Text {
                        id: title
                        objectName: "hudTitle"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, parent.width - percentage.width - 8)
                        text: HUDStyle.title(hud.kind, hud.muted)
                        font.family: CardStyle.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: "white"
                        elide: Text.ElideRight
                    }
                    RollingPercent {
                        id: percentage
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        value: HUDStyle.percent(hud.targetLevel)
                        down: hud.direction < 0
                        animated: hud.animated
                    }
                }
                SegmentedLevelBar {
                    width: parent.width
                    height: 14
                    level: hud.level
                    dimmed: hud.muted && HUDStyle.isVolume(hud.kind)
                    time: hud.time
                    light: HUDStyle.lightMeter(hud.kind)
                    segments: 26
                }
            }
        }
    }
}
