import QtQuick
import Quillanthor

// One pane view by URL ("" loads nothing). Every pane declares `host` and `navigation`: they are
// given at creation, so nothing animates from an empty first state, and stay bound afterwards.
Loader {
    id: slot

    property string url: ""
    property SettingsHost host
    property SettingsNavigation navigation

    function load() {
        if (slot.url !== "")
            slot.setSource(slot.url, {host: slot.host, navigation: slot.navigation})
    }

    active: url !== ""
    onUrlChanged: load()
    Component.onCompleted: load()
    onLoaded: {
        slot.item.width = Qt.binding(() => slot.width)
        slot.item.host = Qt.binding(() => slot.host)
        slot.item.navigation = Qt.binding(() => slot.navigation)
    }
}
