#pragma once

#include <QString>
#include <optional>

// Rules that turn the label of another application's button, or a clock it shows, into a state.
// Labels are compared lower-cased, after their format characters were removed.

// What a toggle button's label says it would do: true when it would turn the thing on (so the
// microphone is muted, the camera off, the user deafened), false when it would turn it off,
// nothing when the label doesn't tell.
std::optional<bool> parseToggleLabel(const QString &label);

// Whether a share button's label says a share is running (it offers to stop it).
std::optional<bool> parseShareLabel(const QString &label);

// A call duration at the end of a text ("12:34", "1:02:03", "Riunione · 05:07") in whole
// seconds; nothing for anything else. Texts over 40 characters are never a duration.
std::optional<int> parseDuration(const QString &text);
