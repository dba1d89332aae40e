import QtQuick
import Quillanthor

// The card of a notification as the leaving card and the live-tab cross-fade draw it: the live
// view of its kind (media, meeting, AI usage, Pomodoro) or the notification card. It fills the
// frame it is given; it draws nothing for a meeting without a meeting monitor or AI usage
// without usage. The view exists only while it is visible: a hidden layer builds nothing.
Item {
    id: root
    objectName: "liveCardContent"

    property notchNotification notification
    property CardRender render
    property bool hasMeetingMonitor: false
    readonly property string viewName: choice.viewName

    LiveCardChoice {
        id: choice
        card: root.notification
        render: root.render
        hasMeetingMonitor: root.hasMeetingMonitor
        onViewUrlChanged: root.load()
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
    Binding {
        target: loader.item
        property: "card"
        value: root.notification
        when: loader.status === Loader.Ready
    }

    function load() {
        if (!root.visible || choice.viewName === "" || !root.render) {
            loader.source = ""
            return
        }
        loader.setSource(choice.viewUrl, { card: root.notification, render: root.render, layout: choice.layout })
    }

    onRenderChanged: load()
    onVisibleChanged: load()
    Component.onCompleted: load()
}
