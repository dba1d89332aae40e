import QtQuick
import Quillanthor

// "meetingControls" (on while absent); a change polls the meeting watcher at once.
TovrinSwitch {
    property SettingsHost host
    isOn: { SettingsKit.revision; return SettingsKit.storedBool("meetingControls", true) }
    onToggled: (on) => SettingsKit.setMeetingControls(on, host)
}
