import QtQuick
import Quillanthor

// On and disabled while the system reduces motion; else the in-app switch.
TovrinSwitch {
    isOn: SettingsKit.reduceMotionShown
    enabled: !SettingsKit.systemReduceMotion
    onToggled: (on) => SettingsKit.setReduceMotion(on)
}
