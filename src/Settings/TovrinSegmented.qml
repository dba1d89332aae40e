import QtQuick
import Quillanthor

// A segmented picker over `options` ([{value, title}]). The ink capsule slides to the chosen
// segment; Left and Right move the choice. A selection matching no option shows none chosen.
Item {
    id: root

    property var options: []
    property var selection
    property string accessibleName: ""
    signal picked(var value)

    readonly property int selectedIndex: {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === selection)
                return i
        return -1
    }

    function pickIndex(index) {
        if (index >= 0 && index < options.length)
            root.picked(options[index].value)
    }

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    width: implicitWidth
    height: implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleName
    Keys.onLeftPressed: pickIndex(Math.max(0, selectedIndex - 1))
    Keys.onRightPressed: pickIndex(Math.min(options.length - 1, selectedIndex + 1))
    Keys.onSpacePressed: pickIndex(Math.max(0, selectedIndex))

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: SettingsPalette.settingsFillStrong
        border.width: root.activeFocus ? 2 : 0
        border.color: "#3d8bfd"
    }
    Rectangle {
        objectName: "segmentCapsule"
        visible: root.selectedIndex >= 0
        readonly property Item target: root.selectedIndex >= 0 ? repeater.itemAt(root.selectedIndex) : null
        x: target ? target.x + 2 : 0
        y: 2
        width: target ? target.width : 0
        height: root.height - 4
        radius: height / 2
        color: SettingsPalette.settingsInk
        Behavior on x { SpringAnimation { spring: 4; damping: 0.96 } }
        Behavior on width { SpringAnimation { spring: 4; damping: 0.96 } }
    }
    Row {
        id: segments
        x: 2
        y: 2
        spacing: 2
        Repeater {
            id: repeater
            model: root.options
            // Qt 6.4's qmllint cannot see the control's id from inside a delegate; the marked
            // lines read it on purpose.
            delegate: Item {
                id: segment
                required property var modelData
                required property int index
                readonly property bool selected: segment.index === root.selectedIndex // qmllint disable unqualified
                width: title.implicitWidth + 26
                height: title.implicitHeight + 10
                Accessible.role: Accessible.PageTab
                Accessible.name: segment.modelData.title
                Accessible.selected: selected
                Text {
                    id: title
                    anchors.centerIn: parent
                    text: segment.modelData.title
                    font.pixelSize: 12
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                    color: segment.selected ? SettingsPalette.settingsInkInverse : SettingsPalette.secondary
                }
                TapHandler { onTapped: root.pickIndex(segment.index) } // qmllint disable unqualified
            }
        }
    }
}
