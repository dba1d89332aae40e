import QtQuick
import Quillanthor

// The footnote under the notification-priority list: its link opens the per-application list.
LinkFootnote {
    property SettingsNavigation navigation
    x: 4
    width: (parent ? parent.width : 408) - 8
    onTapped: if (navigation) navigation.openNotificationApps()
}
