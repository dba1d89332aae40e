#pragma once

#include <QString>
#include <optional>

// The identity of a chat across sources: "wt:" + service + ":" + normalized chat name. It lets a
// card be matched to a chat that was read in the messenger itself.

// The chat's name without direction marks, embeddings, isolates and variation selectors,
// lower-cased, with every run of white space (line breaks included) folded to one blank and
// none at the ends.
QString normalizedChatName(const QString &name);

// "teams", "whatsapp" or "telegram" for a chat application's bundle identifier (any case);
// nothing for every other application.
std::optional<QString> chatService(const std::optional<QString> &bundleIdentifier);

// Nothing when the normalized chat name is empty.
std::optional<QString> chatKey(const QString &service, const QString &chat);
