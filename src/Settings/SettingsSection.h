#pragma once

// The sections the settings window opens at, in the sidebar's order. The update controls sit in
// `feedback`, above the feedback form.
enum class SettingsSection { general, appearance, notifications, hud, devices, tray, aiTools, privacy, feedback };
