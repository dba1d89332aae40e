#pragma once

#include "Support/SqliteReader.h"

#include <QString>
#include <optional>

// Helpers for reading other applications' stores, free of any reader state.

// The column's text; none when it is NULL or empty.
std::optional<QString> columnText(const SqliteStatement &statement, int column);

// Display text of a stored name or id: a BLOB column gives the text of its protocol-buffer bytes,
// any other column its readable text (see readableText); none when there is nothing readable.
std::optional<QString> columnReadableText(const SqliteStatement &statement, int column);

// The file's size in bytes; 0 when it can't be read.
qint64 fileSize(const QString &path);

// A path shortened for status notes, without the file's own name: "/" for an absolute path, its
// first component, "/…/." and its extension ("/Users/…/.jpg").
QString shortPath(const QString &path);
