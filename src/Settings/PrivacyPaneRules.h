#pragma once

#include "Records/PermissionSnapshot.h"

#include <QList>
#include <QString>
#include <functional>

// The permission rows of the privacy pane, from a snapshot. A permission this desktop never
// asks for says so and has no button; Full Disk Access here means a readable notification source,
// Accessibility the desktop's accessibility switch, Calendars a readable Evolution Data Server.
namespace PrivacyPaneRules {

struct Row
{
    QString symbol;
    QString tint;
    QString title;
    QString detail;
    // "granted", "missing", "notRequested" or "unavailable" (this desktop has no such permission).
    QString state;
    // The state text: "" when granted (the check mark shows), "Da concedere", or why there is
    // nothing to grant here.
    QString stateText;
    // The open button: none for an unavailable permission or one that opens nothing here.
    bool hasButton = false;
    // The button is prominent unless granted.
    bool prominent = false;
    // What the button does: "Privacy_AllFiles", "accessibility" (switch it on, else its page),
    // "Privacy_Bluetooth", "calendars" (the calendar application), "Privacy_Automation".
    QString action;
};

// `opensPage` tells whether the desktop has a settings page for an anchor ("Privacy_Bluetooth",
// "Privacy_Accessibility", "Privacy_Calendars");
// a row whose page is missing has no button and says so. Unset: every page is there.
QList<Row> rows(const PermissionSnapshot &snapshot, const std::function<bool(const QString &anchor)> &opensPage = {});

} // namespace PrivacyPaneRules
