import QtQuick

// A two-tone title: the lead in white at 60 %, followed at once by the accented mark. Both texts
// arrive localised. Titles above 30 pt are set tighter.
Text {
    id: root

    property string lead
    property string mark
    property real size: 34
    // Shrinks down to 80 % rather than wrapping (the welcome title).
    property bool singleLine: false

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
    }

    textFormat: Text.StyledText
    text: "<font color=\"#99ffffff\">" + escaped(lead) + "</font>" + escaped(mark)
    color: "white"
    font.pixelSize: size
    font.bold: true
    font.letterSpacing: size > 30 ? -0.6 : -0.2
    horizontalAlignment: Text.AlignHCenter
    maximumLineCount: singleLine ? 1 : 4
    fontSizeMode: singleLine ? Text.HorizontalFit : Text.FixedSize
    minimumPixelSize: Math.round(size * 0.8)
}
