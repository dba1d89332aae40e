import QtQuick
import Quillanthor

// The current card placed on the blob: laid out at the card's final size, shown through the
// blob as it grows or shrinks (centred, or hanging from the top), with the tap and the vertical
// drag handed to the model. Positions are panel points from the frame.
//
// The card view is the one the front-card switch names, loaded with the three properties of
// the card-view contract (FrontCardSwitch.h) and nothing else. Under a card being answered
// that has no reply row of its own, the reply bar (a messaging view, placed by URL) takes the
// card's last 44 pt.
Item {
    id: group

    required property NotchFrame frame
    // Whether the root view has a meeting monitor (the meeting card needs one).
    property bool hasMeetingMonitor: false

    Item {
        id: clipFrame
        objectName: "cardClip"
        // The card as a whole: a press acts as a click on it (opens what it is about).
        Accessible.role: Accessible.Notification
        Accessible.name: group.frame.hasCard ? group.frame.card.appName : ""
        Accessible.onPressAction: group.frame.tap()
        x: group.frame.cardClip.x
        y: group.frame.cardClip.y
        width: group.frame.cardClip.width
        height: group.frame.cardClip.height
        clip: true

        // The blob's outline: superellipse corners relaxing to a capsule's arcs.
        CardShapeClip {
            objectName: "cardShapeClip"
            anchors.fill: parent
            radius: group.frame.clipRadius
            half: group.frame.clipHalf
            // The missed pill's dot and sheen stay inside its capsule, and they breathe for as long
            // as it stands: unmasked, each breath step is one frame instead of two.
            maskWanted: cardSwitch.viewName !== "MissedPillView"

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
                    objectName: "frontCardSwitch"
                    card: group.frame.card
                    hasCard: group.frame.hasCard
                    render: group.frame.cardRender
                    hasMeetingMonitor: group.hasMeetingMonitor
                    // A new branch or identity builds a new card view.
                    readonly property string key: viewUrl + "|" + identity
                    onKeyChanged: group.loadCard()
                }

                Loader {
                    id: cardLoader
                    objectName: "frontCard"
                    width: parent.width
                    height: replyBarSlot.cardHeight
                }
                // The card changes in place (a folded message, a grown placeholder) without a new view.
                Binding {
                    target: cardLoader.item
                    property: "card"
                    value: cardSwitch.card
                    when: cardLoader.status === Loader.Ready
                }

                // The bar's frame offers the card and its render values the way a card view
                // does, so the bar's reply host finds the card it answers.
                Item {
                    id: replyBarFrame
                    objectName: "replyBarFrame"
                    readonly property notchNotification card: cardSwitch.card
                    readonly property CardRender render: group.frame.cardRender
                    width: parent.width
                    height: replyBarSlot.barHeight
                    y: replyBarSlot.cardHeight + replyBarSlot.offsetY
                    visible: replyBarSlot.shown
                    opacity: replyBarSlot.appear

                    Loader {
                        id: replyBarLoader
                        objectName: "replyBarSlot"
                        anchors.fill: parent
                    }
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

    ReplyBarSlot {
        id: replyBarSlot
        frame: group.frame
        // Another card's bar is a new bar: an empty draft, the field focused afresh.
        onIdentityChanged: group.loadReplyBar()
    }

    DiscardDot {
        x: group.frame.renderState.blobRect.x
        y: group.frame.renderState.blobRect.y
        width: group.frame.renderState.blobRect.width
        height: group.frame.renderState.blobRect.height
        visible: group.frame.hasDiscardDot
        progress: group.frame.renderState.discardProgress
        appear: group.frame.discardAppear
        opacity: group.frame.discardDotOpacity
    }

    function loadCard() {
        if (!cardSwitch.hasCard) {
            cardLoader.source = ""
            return
        }
        cardLoader.setSource(cardSwitch.viewUrl, {
            card: cardSwitch.card,
            render: cardSwitch.render,
            layout: cardSwitch.layout
        })
    }

    // setSource always builds a new bar, even from the same file.
    function loadReplyBar() {
        if (replyBarSlot.shown && ViewCatalog.has("ReplyBar"))
            replyBarLoader.setSource(ViewCatalog.url("ReplyBar"), { inline: false })
        else
            replyBarLoader.source = ""
    }

    Component.onCompleted: {
        loadCard()
        loadReplyBar()
    }
}
