import QtQuick
import Quillanthor

// A switch over a Bool in the user defaults; `fallback` while the key is absent. Nothing is
// written until the user flips it.
TovrinSwitch {
    property string key: ""
    property bool fallback: false
    isOn: { SettingsKit.revision; return SettingsKit.storedBool(key, fallback) }
    onToggled: (on) => SettingsKit.storeBool(key, on)
}
