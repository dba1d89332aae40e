#pragma once

#include "Records/AIUsageError.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// The sign-in of the Codex command-line tool: its "auth.json" file, in the folder named by
// CODEX_HOME when that is set and not empty, else in ".codex" in the home folder (HomePaths).
// Read afresh for every fetch, never kept and never written.
namespace CodexCredentials {

struct Token
{
    QString access;                   // the bearer token; never empty
    std::optional<QString> accountID; // the ChatGPT account, sent as a header when present

    bool operator==(const Token &) const = default;
};

using LoadResult = std::variant<Token, AIUsageError>;

QString filePath();

// A credentials document: `notFound` when it is not a JSON object, `needsLogin` when it has no
// non-empty "tokens"."access_token".
LoadResult parse(const QByteArray &data);

// Reads and checks the file at `path`; an unreadable file is `notFound`. Safe off the main thread.
LoadResult load(const QString &path);

} // namespace CodexCredentials
