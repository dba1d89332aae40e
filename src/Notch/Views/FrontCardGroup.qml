import QtQuick
import Quillanthor

// The current card placed on the blob: laid out at the card's final size, shown through the
// blob as it grows or shrinks (centred, or hanging from the top), with the tap and the vertical
// drag handed to the model. Positions are panel points from the frame.
Item {
    id: group

    property NotchFrame frame
    property Item rootView

    Item {
        id: clipFrame
        objectName: "cardClip"
        x: group.frame.cardClip.x
        y: group.frame.cardClip.y
        width: group.frame.cardClip.width
        height: group.frame.cardClip.height
        clip: true

        Item {
            id: content
            objectName: "cardContent"
            width: group.frame.cardSize.width
            height: group.frame.cardSize.height
            x: (clipFrame.width - width) / 2
            y: group.frame.cardTop ? 0 : (clipFrame.height - height) / 2
            scale: group.frame.cardScale
            opacity: group.frame.cardOpacity

            FrontCardSwitch {
                id: cardSwitch
                notification: group.frame.card
                hasMeetingMonitor: !!(group.rootView && group.rootView.meetings)
                retracting: group.frame.retracting
                blobWidth: group.frame.renderState.blobRect.width
                // A new branch or identity builds a new card view.
                readonly property string key: viewUrl + "|" + identity
                onKeyChanged: group.loadCard()
            }

            Loader {
                id: cardLoader
                objectName: "frontCard"
                width: parent.width
                height: parent.height
                onLoaded: {
                    item.notification = Qt.binding(() => group.frame.card)
                    if (item.hasOwnProperty("replyContext"))
                        item.replyContext = Qt.binding(() => group.frame.replyContext)
                    if (item.hasOwnProperty("progress"))
                        item.progress = Qt.binding(() => cardSwitch.morphProgress)
                }
            }
        }

        TapHandler {
            onTapped: group.frame.tap()
        }
        DragHandler {
            target: null
            xAxis.enabled: false
            dragThreshold: 6
            onTranslationChanged: if (active) group.frame.dragChanged(translation.y)
            onActiveChanged: {
                if (!active)
                    group.frame.dragEnded(translation.y + centroid.velocity.y * 0.2)
            }
        }
    }

    function loadCard() {
        if (cardSwitch.viewUrl.toString().length === 0) {
            cardLoader.source = ""
            return
        }
        cardLoader.setSource(cardSwitch.viewUrl, { notification: group.frame.card })
    }

    Component.onCompleted: loadCard()
}
