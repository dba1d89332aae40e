import QtQuick
import Quillanthor

// The compact strip while the desktop's settings are open: the application's icon to drag into the
// permission's list (only where that list takes a drag), the permission and one line of what to do, and a close button
// (also Escape) that returns to the panel.
Item {
    id: root
    objectName: "onboardingGuide"

    required property OnboardingModel model
    property int permission: 0

    focus: true
    Keys.onEscapePressed: model.send(1 /* cancelGuide */)

    Row {
        x: 20
        y: root.model.notch.height + 12
        width: parent.width - 40
        spacing: 14
        DraggableAppIcon {
            id: dragIcon
            objectName: "guideDragIcon"
            // Only where the desktop's list takes the icon by drag.
            visible: root.model.takesDrag(root.permission)
            size: 50
            url: root.model.applicationUrl
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (dragIcon.visible ? 50 + 14 : 0) - 28 - 14
            spacing: 3
            Row {
                spacing: 6
                PermissionIcon { permission: root.permission; size: 16; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: root.model.title(root.permission)
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }
            Text {
                objectName: "guideText"
                width: parent.width
                wrapMode: Text.WordWrap
                text: root.model.guideText(root.permission)
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
            }
        }
        CardCloseButton {
            objectName: "guideClose"
            anchors.verticalCenter: parent.verticalCenter
            help: qsTr("Torna alla presentazione")
            action: function () { root.model.send(1 /* cancelGuide */) }
        }
    }
}
