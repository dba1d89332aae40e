#pragma once

#include "Meetings/MeetingTypes.h"

#include <QList>
#include <QStringList>
#include <optional>

class AccessibilityTree;

// Finding and telling apart the controls of Teams, Meet and Zoom inside their own user
// interfaces, and the texts that read as a running call timer. Stateless; main thread. Every
// search is bounded by a node budget and a depth.
namespace MeetingElementFinders {

constexpr int webDepth = 45;
constexpr int webBudget = 8000; // per window
constexpr int zoomMenuDepth = 4;
constexpr int maxTimerCandidates = 80;

// Teams' DOM identifier prefixes of a control, in the order they are tried (none for deafen and
// hang-up).
QStringList teamsPrefixes(MeetingControl control);

// A Zoom menu item whose shortcut is Shift-Command-<letter>.
bool isZoomMenuItem(const AXElement &element, const QString &letter);
// The first menu item of Zoom's menu bar that isZoomMenuItem accepts; `budget` is shared by the
// whole search, the bar itself counting as its first node.
AXElement findZoomMenuItem(AccessibilityTree &tree, qint32 pid, const QString &letter, int budget);

bool domIdentifierHasPrefix(const AXElement &element, const QStringList &prefixes);
AXElement findTeamsElement(AccessibilityTree &tree, qint32 pid, const QStringList &prefixes);
// A Meet label lower-cased without format characters and blanks, as the shortcut tests read it.
QString meetLabelKey(const QString &label);
// Whether such a label holds Meet's shortcut of `letter` in any spelling of its modifier ("⌘+d",
// "cmd+d", "ctrl+d", "strg+d"), as a whole: "ctrl+de" is not "ctrl+d".
bool hasMeetShortcut(const QString &key, QChar letter);
bool isMeetButton(const AXElement &element, MeetingControl control);
AXElement findMeetButton(AccessibilityTree &tree, qint32 pid, MeetingControl control);
bool isSharingControl(const AXElement &element);
AXElement findTeamsSharingControl(AccessibilityTree &tree, qint32 pid);
std::optional<MeetingControl> teamsControlFor(const AXElement &element);

// Elements of the process's windows whose text reads as a call duration, at most 80; nothing
// when the windows can't be read (the caller keeps what it had).
std::optional<QList<TimerCandidate>> scanCallTimer(AccessibilityTree &tree, qint32 pid, int budget, int depth,
                                                   Date now);

} // namespace MeetingElementFinders
