#pragma once

#include <QString>

class UrlOpener;

// Opens the system's privacy settings at the pane named by `anchor` ("Privacy_Calendars"),
// through the system-settings link; nothing when no such link can be formed. On Linux no
// desktop handles that link, so the opener reports that nothing opened.
void openPrivacySettings(const QString &anchor, UrlOpener &opener);
