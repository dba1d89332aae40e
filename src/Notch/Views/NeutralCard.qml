import QtQuick
import Quillanthor

// The card of a kind whose view this build does not have yet: nothing on the black blob, at the
// card's own size, so a missed pill or a device card reads as an empty notch shape until its
// own view lands, never as a squeezed notification card. Keeps the card-view contract (see
// FrontCardSwitch.h) like every card view.
Item {
    objectName: "neutralCard"

    required property notchNotification card
    required property CardRender render
    required property CardLayout layout
}
