import QtQuick

// The round backing of the tray's small buttons: a thin dark material disc with a 0.5-point
// white border inside it (the system glass is not there on this desktop).
Rectangle {
    radius: width / 2
    color: Qt.rgba(0.16, 0.16, 0.18, 0.72)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.25)
}
