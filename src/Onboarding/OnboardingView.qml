import QtQuick
import Quillanthor

// The root of the onboarding panel: a black outline that covers the notch while hidden and grows
// out of it into the open panel (the steps) or the compact strip (the guide), flaring into two
// shoulders at the screen's top edge. Every size follows the model's phase through the spring the
// controller changed it with, on the onboarding clock.
FocusScope {
    id: root
    objectName: "onboardingView"

    required property OnboardingModel model
    // False in still renders: the clock is advanced by the caller.
    property bool live: true

    readonly property real now: OnboardingTicker.uptime
    readonly property real since: now - model.phaseSince

    function springFor(phase) {
        if (phase === 1 /* open */) return [0.62, 0.68]
        if (phase === 2 /* compact */) return [0.5, 0.72]
        return [0.42, 0.86]
    }
    function shoulderOf(phase) { return phase === 0 /* hidden */ ? 0 : 14 }
    function radiusOf(phase) { return phase === 1 /* open */ ? 28 : phase === 2 /* compact */ ? 30 : 10 }
    readonly property var spring: springFor(model.phase)
    readonly property real mix: OnboardingTicker.spring(spring[0], spring[1], since)
    function between(from, to) { return from + (to - from) * mix }

    readonly property size fromSize: model.panelSize(model.previousPhase)
    readonly property size toSize: model.panelSize(model.phase)
    readonly property real bodyWidth: Math.max(0, between(fromSize.width, toSize.width))
    readonly property real bodyHeight: Math.max(0, between(fromSize.height, toSize.height))
    readonly property real shoulder: Math.max(0, between(shoulderOf(model.previousPhase), shoulderOf(model.phase)))
    readonly property real radius: Math.max(0, between(radiusOf(model.previousPhase), radiusOf(model.phase)))

    readonly property real openOpacity: model.phase === 1 /* open */
        ? Math.min(1, since / 0.18)
        : (model.previousPhase === 1 /* open */ ? Math.max(0, 1 - since / 0.18) : 0)
    readonly property real guideOpacity: model.phase === 2 /* compact */ && model.guide >= 0
        ? Math.max(0, Math.min(1, (since - 0.12) / 0.2)) : 0

    focus: true

    FrameAnimation {
        running: root.live
        onTriggered: OnboardingTicker.refresh()
    }

    OnboardingShape {
        objectName: "onboardingOutline"
        x: (root.width - width) / 2
        width: root.bodyWidth + 2 * root.shoulder
        height: root.bodyHeight
        shoulder: root.shoulder
        radius: root.radius
    }

    Item {
        id: content
        objectName: "onboardingContent"
        x: (root.width - root.bodyWidth) / 2
        width: root.bodyWidth
        height: root.bodyHeight
        clip: true

        Loader {
            objectName: "onboardingOpenContent"
            active: root.openOpacity > 0
            // Return and Escape reach the phase on screen.
            focus: root.model.phase === 1 /* open */
            x: (content.width - width) / 2
            width: root.model.openSize.width
            height: root.model.openSize.height
            opacity: root.openOpacity
            sourceComponent: OnboardingContent { model: root.model } // qmllint disable
        }
        Loader {
            objectName: "onboardingGuideLoader"
            active: root.guideOpacity > 0
            focus: root.model.phase === 2 /* compact */
            width: root.model.compactSize.width
            height: root.model.compactSize.height
            x: (content.width - width) / 2
            opacity: root.guideOpacity
            sourceComponent: OnboardingGuide { model: root.model; permission: root.model.guide } // qmllint disable
        }
    }

    // Always over the physical notch.
    OnboardingShape {
        objectName: "onboardingNotchPlug"
        x: (root.width - width) / 2
        width: root.model.notch.width
        height: root.model.notch.height
        radius: 10
    }
}
