#pragma once

#include <QString>

// Small Unicode helpers shared by every reader of other programs' text.

// The text without its invisible formatting marks (every scalar of general category Cf, such as
// zero-width joiners and direction marks); all other scalars keep their order.
QString stripFormatCharacters(const QString &text);

// The number of user-perceived characters (grapheme clusters), which is what length rules on
// names and ids count: an emoji with its modifiers is one character, not four code units.
int characterCount(const QString &text);

// Trimmed of white space and line breaks at both ends (Unicode spaces included).
QString trimmedText(const QString &text);
