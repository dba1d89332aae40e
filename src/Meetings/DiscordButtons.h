#pragma once

#include "Meetings/MeetingTypes.h"

#include <QSet>
#include <functional>
#include <optional>

class AccessibilityTree;

// Discord's voice controls live in the web content of its windows and are told apart by their
// labels only. Stateless; main thread, but for the scans that scanDiscordButtonsInBackground
// hands to the tree. One scan visits at most 30000 elements of all windows together, 90 levels
// deep, and never descends into an element it recognised.
namespace DiscordButtons {

constexpr int scanDepth = 90;
constexpr int scanBudget = 30000;
constexpr qsizetype longestLabel = 40;

// Which control an element is, by its role and label, or nothing.
std::optional<MeetingControl> classifyDiscordButton(const AXElement &element);
// Whether a share control says a share is running.
std::optional<bool> discordShareState(const AXElement &element);

// The wanted controls found in the process's windows. Microphone and deafen prefer a check box
// to a plain button; a share control that shows a running share is preferred to one that doesn't.
DiscordButtonMap scanDiscordButtons(AccessibilityTree &tree, qint32 pid, const QSet<MeetingControl> &wanted);
AXElement findDiscordButton(AccessibilityTree &tree, MeetingControl control, qint32 pid);
// The same scan where the tree can run it without holding the main thread
// (AccessibilityTree::readInBackground): `done` gets the controls as elements of `tree`, on the
// calling thread, at once or later.
void scanDiscordButtonsInBackground(AccessibilityTree &tree, qint32 pid, const QSet<MeetingControl> &wanted,
                                    std::function<void(const DiscordButtonMap &found)> done);

// The recursive step of a scan, for one element.
struct ScanState
{
    int budget = scanBudget;
    QSet<MeetingControl> wanted;
    bool shareSettled = true;
    QSet<MeetingControl> checkboxWanted;
    DiscordButtonMap found;
};
void collectDiscordButtons(const AXElement &element, int depth, ScanState &scan);

} // namespace DiscordButtons
