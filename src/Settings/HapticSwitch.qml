import QtQuick
import Quillanthor

// "hapticFeedback" (on while absent); turning it on plays one tap. Where nothing can play a tap
// the switch shows off and cannot be turned.
TovrinSwitch {
    enabled: SettingsKit.hapticsAvailable
    isOn: { SettingsKit.revision; return SettingsKit.hapticsAvailable && SettingsKit.storedBool("hapticFeedback", true) }
    onToggled: (on) => SettingsKit.setHapticFeedback(on)
}
