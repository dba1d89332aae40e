import QtQuick
import Quillanthor

// The single view that fills a notch panel. Each frame it asks the model for the frame's render
// state and stacks, back to front, the leaving card, the desk column, the missed glow, the black
// notch blob, the HUD and the front card group with the live swap and the live-tabs pill; the
// lock-screen stack lies over them all. Dropped files go to the panel window, not to this view.
// No state of its own between frames.
Item {
    id: root
    objectName: "notchRootView"

    // The notch model every panel shows.
    property NotchModel model
    // Handed on to the cards as their views arrive.
    property var spotify
    property var meetings
    property var tray
    property var trayActions
    property var callActions
    property var aiAskActions
    property var missedActions
    property var replyActions
    // Frames tick on their own; a renderer that sets the frame time itself turns this off.
    property bool live: true
    readonly property NotchFrame frame: notchFrame

    implicitWidth: notchFrame.panelSize.width
    implicitHeight: notchFrame.panelSize.height

    NotchFrame {
        id: notchFrame
        model: root.model
        onFrameChanged: notchLayers.advance(time)
    }
    NotchLayers {
        id: notchLayers
        model: root.model
    }
    readonly property NotchLayers layers: notchLayers
    Connections {
        target: notchFrame.logsFrames ? root.Window.window : null
        function onFrameSwapped() { notchFrame.frameShown() }
    }

    // Every display frame while something moves, four a second while only a live card shows,
    // paused otherwise (observed model changes still redraw through the frame).
    FrameAnimation {
        running: root.live && notchFrame.needsFrames
        onTriggered: {
            const now = FrameClock.now()
            if (now - notchFrame.time >= notchFrame.minimumInterval)
                notchFrame.advance(now)
        }
    }

    // The panel content, hanging from the top edge: panel points, origin top left.
    Item {
        id: panel
        objectName: "notchPanel"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: notchFrame.panelSize.width
        height: notchFrame.panelSize.height

        // The leaving card, behind the blob, and the desk column under the front card.
        BehindCard {
            visible: notchLayers.hasBehind
            notification: notchLayers.behind
            look: notchLayers.behindLook
            contentSize: notchLayers.behindSize
            render: notchFrame.cardRender
            hasMeetingMonitor: root.meetings !== undefined && root.meetings !== null
            // Fades with the desk column opening, on the frame time like everything else.
            opacity: notchLayers.stacks ? notchFrame.renderState.backOpacity * notchLayers.stacks.behindShown(notchFrame.time)
                                        : 0
        }
        DeskStackColumn {
            width: panel.width
            height: panel.height
            visible: notchLayers.hasDesk
            layers: notchLayers
            expanded: root.model ? root.model.deskExpanded : false
            front: notchFrame.renderState.blobRect
            render: notchFrame.cardRender
        }

        // The red glow on the notch's lower edge while the missed pill is on show, under the
        // blob so that only what spills past the black shapes shows; in the panel's full
        // coordinates, its fade and breath on the frame time.
        MissedBeacon {
            readonly property MissedMotion motion: MissedCardSource.motionOf(root.model)
            width: panel.width
            height: panel.height
            notch: notchFrame.renderState.notchRect
            active: motion ? motion.beaconActive : false
            shown: {
                if (!motion)
                    return 0
                void motion.beaconActive
                return motion.beaconShown(notchFrame.time)
            }
            time: notchFrame.time
        }

        NotchBlobItem {
            objectName: "notchBlob"
            x: 0
            y: 0
            width: panel.width
            height: panel.height
            frame: notchFrame
        }

        // The HUD: its card at its natural frame, faded and slightly shrunk with its opacity,
        // stretched with a ring pulled past its frame, shown through the HUD shape, rounded by
        // the HUD's corner with any renderer.
        CardShapeClip {
            id: hudClip
            objectName: "hudClip"
            visible: notchFrame.hasHUD
            x: notchFrame.renderState.hudRect.x
            y: notchFrame.renderState.hudRect.y
            width: notchFrame.renderState.hudRect.width
            height: notchFrame.renderState.hudRect.height
            radius: notchFrame.hudClipRadius
            half: notchFrame.hudClipRadius

            HUDCard {
                objectName: "hudCard"
                animated: root.live
                width: notchFrame.hudExtent.width
                height: notchFrame.hudExtent.height
                x: (hudClip.width - width) / 2
                y: (hudClip.height - height) / 2
                opacity: notchFrame.renderState.hudOpacity
                transform: Scale {
                    origin.x: notchFrame.hudExtent.width / 2
                    origin.y: notchFrame.hudExtent.height / 2
                    xScale: notchFrame.hudFadeScale * notchFrame.hudStretchX
                    yScale: notchFrame.hudFadeScale * notchFrame.hudStretchY
                }
                kind: root.model ? root.model.hud.kind : 0
                muted: root.model ? root.model.hud.muted : false
                level: notchFrame.renderState.hudLevel
                targetLevel: root.model ? root.model.hud.targetLevel : 0
                direction: root.model ? root.model.hud.direction : 0
                time: notchFrame.time
                unlockClickTime: root.model ? root.model.unlockClickTime : 0
                timeScale: 1
                ring: root.model ? root.model.hud.volumeRing : false
                locked: root.model ? root.model.isLocked : false
                focusName: root.model ? root.model.hud.focusName : ""
                focusSymbol: root.model ? root.model.hud.focusSymbol : "moon.fill"
                focusActive: root.model ? root.model.hud.focusActive : false
            }
        }

        FrontCardGroup {
            anchors.fill: parent
            visible: notchFrame.hasCard
            frame: notchFrame
            hasMeetingMonitor: root.meetings !== undefined && root.meetings !== null
        }

        LiveSwapView {
            anchors.fill: parent
            visible: notchLayers.hasSwap
            layers: notchLayers
            render: notchFrame.cardRender
            hasMeetingMonitor: root.meetings !== undefined && root.meetings !== null
        }
        LiveTabsPill {
            visible: notchLayers.hasPill
            x: notchLayers.pillFrame.x + (notchLayers.pillFrame.width - width) / 2
            y: notchLayers.pillFrame.y + (notchLayers.pillFrame.height - height) / 2
            tabs: notchLayers.pillTabs
            selected: notchLayers.pillSelected
            position: notchLayers.pillPosition
            meetingBundleID: root.meetings && root.meetings.inMeeting ? root.meetings.bundleID : ""
            // The player of the track on show; with none, the pill's own default.
            mediaBundleID: root.spotify && root.spotify.source ? root.spotify.source : "com.spotify.client"
            opacity: notchFrame.renderState.contentOpacity
            onSelect: tab => notchLayers.selectTab(tab)
        }
    }

    // The lock-screen stack over everything, hanging from the top of the panel.
    LockStackView {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: notchFrame.panelSize.width
        height: notchFrame.panelSize.height + (root.model ? root.model.lockExtraHeight : 0)
        visible: root.model ? root.model.lockLayout : false
        model: root.model
        motion: notchLayers.stacks
        render: notchFrame.cardRender
        textHidden: CardTextMasking.lockTextHidden
    }
}
