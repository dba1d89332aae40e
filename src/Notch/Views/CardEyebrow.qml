import QtQuick
import Quillanthor

// The small upper-case label above a card's title. The caller's text is shown verbatim, in
// capitals. measuredWidth(text) gives the width it needs, for layouts computed elsewhere.
Text {
    font.family: CardStyle.fontFamily
    font.pixelSize: 10
    font.weight: Font.DemiBold
    font.letterSpacing: 0.4
    font.capitalization: Font.AllUppercase
    color: Qt.rgba(1, 1, 1, 0.5)
    maximumLineCount: 1
    elide: Text.ElideRight

    function measuredWidth(text) { return CardStyle.eyebrowWidth(text) }
}
