import QtQuick
import Quillanthor

// One section's pane under its title, scrolled, at most 640 pt wide and centred; a new section
// replaces the pane (rising 8 pt as it fades in). A scroll request brings the view of that
// objectName to the top.
Item {
    id: root

    property string section: "general"
    property SettingsNavigation navigation
    property SettingsHost host

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function scrollTo(name) {
        const target = findByName(content, name)
        if (!target)
            return
        const y = target.mapToItem(content, 0, 0).y
        scrollAnimation.to = Math.max(0, Math.min(y, flick.contentHeight - flick.height))
        scrollAnimation.restart()
    }

    // The section's pane views (the feedback section has two).
    readonly property var paneUrls: SettingsCatalog.paneUrls(section)

    clip: true
    // The first pane appears as it is; later ones rise and fade in.
    property bool shownOnce: false
    Component.onCompleted: shownOnce = true
    onSectionChanged: {
        flick.contentY = 0
        if (shownOnce)
            paneIn.restart()
    }

    // A control reached by Tab scrolls into view.
    Connections {
        target: root.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            if (!item || !content.contains(content.mapFromItem(item, 0, 0)))
                return
            const top = item.mapToItem(content, 0, 0).y + content.y
            const bottom = top + item.height
            if (top < flick.contentY + 30)
                flick.contentY = Math.max(0, top - 40)
            else if (bottom > flick.contentY + flick.height - 10)
                flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height + 40)
        }
    }

    Connections {
        target: root.navigation
        function onScrollRequested(name) { root.scrollTo(name) }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 6 + 36 + 28
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation on contentY {
            id: scrollAnimation
            running: false
            duration: 450
            easing.type: Easing.InOutQuad
        }

        Column {
            id: content
            objectName: "paneContent"
            y: 28 + 6
            width: Math.min(640, flick.width) - 64
            x: (flick.width - width) / 2
            spacing: 28

            PaneTitle { title: SettingsCatalog.title(root.section) }

            PaneSlot {
                width: content.width
                url: root.paneUrls.length > 0 ? root.paneUrls[0] : ""
                host: root.host
                navigation: root.navigation
            }
            PaneSlot {
                width: content.width
                url: root.paneUrls.length > 1 ? root.paneUrls[1] : ""
                host: root.host
                navigation: root.navigation
            }
        }
    }

    // Content scrolled under the title bar fades into the background.
    Rectangle {
        width: root.width
        height: 26
        gradient: Gradient {
            GradientStop { position: 0; color: SettingsPalette.settingsBackground }
            GradientStop {
                position: 1
                color: Qt.rgba(SettingsPalette.settingsBackground.r, SettingsPalette.settingsBackground.g,
                               SettingsPalette.settingsBackground.b, 0)
            }
        }
    }

    ParallelAnimation {
        id: paneIn
        NumberAnimation { target: content; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { target: content; property: "y"; from: 28 + 6 + 8; to: 28 + 6; duration: 220; easing.type: Easing.OutCubic }
    }
}
