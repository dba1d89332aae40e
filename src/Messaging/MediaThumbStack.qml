import QtQuick
import Quillanthor

// Up to three thumbnails fanned in a 50 pt square: the first on top and straight, the second
// tilted +8° and 4 pt right, the third tilted −8° and 4 pt left.
Item {
    id: stack
    objectName: "mediaThumbStack"

    property MessageMediaHost host
    readonly property var images: host ? host.images : []
    readonly property int kind: host ? host.kind : 0

    width: 50
    height: 50

    Repeater {
        model: stack.images.length
        MediaThumb {
            required property int index
            objectName: "mediaThumb" + index
            anchors.centerIn: parent
            // Index 0 is drawn last, on top.
            z: stack.images.length - index // qmllint disable
            image: stack.images[index] // qmllint disable
            kind: stack.kind // qmllint disable
            front: index === 0
            scale: MediaViewStyle.thumbScale(index)
            rotation: MediaViewStyle.thumbRotation(index)
            anchors.horizontalCenterOffset: MediaViewStyle.thumbOffset(index)
        }
    }
}
