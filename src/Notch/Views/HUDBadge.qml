import QtQuick
import Quillanthor

// The round badge of a level HUD: a pastel disc with a glow under it and the HUD's icon.
Item {
    id: badge
    // Small changes animate; off, every value shows settled (a renderer drawing one frame).
    property bool animated: true
    objectName: "hudBadge"

    // The HUD kind (NotchHUD.Kind).
    property int kind: 0
    // The level drawn, 0 … 1.
    property real level: 0
    property bool muted: false
    property real diameter: 40
    // Point size of the icon.
    property real iconSize: 17
    readonly property hudBadgeLook look: HUDStyle.badge(kind, level, muted)

    width: diameter
    height: diameter

    DiscGlow {
        objectName: "hudBadgeGlow"
        anchors.centerIn: parent
        diameter: badge.diameter
        glowRadius: badge.look.shadowRadius
        color: badge.look.shadow
        opacity: badge.look.shadowOpacity
        visible: opacity > 0
    }
    PastelCircle {
        objectName: "hudBadgeDisc"
        anchors.centerIn: parent
        color: badge.look.circle
        diameter: badge.diameter
        ring: 0
    }
    HUDIcon {
        anchors.centerIn: parent
        kind: badge.kind
        muted: badge.muted
        level: badge.level
        size: badge.iconSize
        tint: badge.look.tint
        animated: badge.animated
    }
}
