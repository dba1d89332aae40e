import QtQuick
import Quillanthor

// The open panel: the current step sliding in from the right, the footer (back, one dot per
// step, continue) and the close button under the notch. Return continues; Escape closes, except
// on the last step, where the close button is hidden and inert.
Item {
    id: root
    objectName: "onboardingStepContent"

    required property OnboardingModel model
    readonly property real slide: 1 - Math.max(0, Math.min(1,
        OnboardingTicker.spring(0.55, 0.84, OnboardingTicker.uptime - model.stepSince)))
    readonly property bool onDone: model.step === 4 /* done */

    focus: true
    Keys.onReturnPressed: model.continueFromStep()
    Keys.onEnterPressed: model.continueFromStep()
    Keys.onEscapePressed: {
        if (!onDone)
            model.send(3 /* close */)
    }

    OnbBlurSlide {
        anchors.fill: parent
        amount: root.slide
        dx: 40 * root.slide
        Loader {
            objectName: "onboardingStep"
            anchors.fill: parent
            sourceComponent: [welcome, features, integrations, permissions, done][root.model.step]
        }
    }
    Component { id: welcome; WelcomeStep { model: root.model } } // qmllint disable
    Component { id: features; FeaturesPage { model: root.model; page: 0 } } // qmllint disable
    Component { id: integrations; FeaturesPage { model: root.model; page: 1 } } // qmllint disable
    Component { id: permissions; PermissionsStep { model: root.model } } // qmllint disable
    Component { id: done; DoneStep { model: root.model } } // qmllint disable

    Item {
        objectName: "onboardingFooter"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 28
        anchors.rightMargin: 28
        anchors.bottomMargin: 24
        height: 40

        OnbButton {
            objectName: "onboardingBack"
            text: qsTr("Indietro")
            opacity: root.model.canGoBack ? 1 : 0
            enabled: root.model.canGoBack
            onClicked: root.model.back()
        }
        Row {
            objectName: "onboardingDots"
            anchors.centerIn: parent
            spacing: 6
            Repeater {
                model: 5
                Rectangle {
                    required property int index
                    anchors.verticalCenter: parent.verticalCenter
                    width: index === root.model.step ? 22 : 7 // qmllint disable
                    height: 7
                    radius: 3.5
                    color: Qt.rgba(1, 1, 1, index === root.model.step ? 1 : 0.18) // qmllint disable
                    Behavior on width { SpringAnimation { spring: 4; damping: 0.35 } }
                }
            }
        }
        OnbButton {
            objectName: "onboardingContinue"
            anchors.right: parent.right
            text: root.model.continueLabel
            prominent: root.model.continueProminent
            onClicked: root.model.continueFromStep()
        }
    }

    CardCloseButton {
        objectName: "onboardingClose"
        anchors.right: parent.right
        anchors.rightMargin: 13
        y: root.model.notch.height + 11
        help: qsTr("Chiudi")
        opacity: root.onDone ? 0 : 1
        enabled: !root.onDone
        action: function () { root.model.send(3 /* close */) }
    }
}
