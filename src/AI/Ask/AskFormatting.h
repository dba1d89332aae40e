#pragma once

#include <QJsonObject>
#include <QString>

// How an ask's texts are made short enough for a card line.
namespace AskFormatting {

inline constexpr int detailLimit = 140;

// White-space runs (line breaks included) become single spaces; a text longer than `limit`
// characters keeps its first limit − 1 and ends in "…". Characters are what a reader sees
// (grapheme clusters), so an emoji or an accented letter is never cut in half.
QString shortened(const QString &text, int limit = detailLimit);

// The last two pieces of a path: /Users/a/src/main.c → src/main.c.
QString lastPathComponents(const QString &path);

// The last path component of a working folder: "" for "", "/" for "/".
QString projectName(const QString &cwd);

// "Tool: argument" for a permission request, the argument being the command, the file (last two
// components), the URL or else the first text member of the input (in key order).
QString askSummary(const QString &tool, const QJsonObject &input);

} // namespace AskFormatting
