import QtQuick
import Quillanthor

// "hapticFeedback" (on while absent); turning it on plays one tap.
TovrinSwitch {
    isOn: { SettingsKit.revision; return SettingsKit.storedBool("hapticFeedback", true) }
    onToggled: (on) => SettingsKit.setHapticFeedback(on)
}
