import QtQuick
import Quillanthor

// The switch between two live tabs: the outgoing card tilts away and darkens while the incoming
// one tilts in, the incoming card on top from half-way. Pure function of the layers' values.
Item {
    id: root
    objectName: "liveSwapView"

    required property NotchLayers layers
    property CardRender render
    property bool hasMeetingMonitor: false

    LiveSwapCard {
        objectName: "liveSwapOut"
        notification: root.layers.swapFrom
        look: root.layers.swapOut
        render: root.render
        hasMeetingMonitor: root.hasMeetingMonitor
    }
    LiveSwapCard {
        objectName: "liveSwapIn"
        notification: root.layers.swapTo
        look: root.layers.swapIn
        render: root.render
        hasMeetingMonitor: root.hasMeetingMonitor
    }
}
