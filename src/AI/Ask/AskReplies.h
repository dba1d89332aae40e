#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// The JSON bodies the centre answers a hook call with.
namespace AskReplies {

// The agent decides as if the notch weren't there.
QString noDecision();
QString allow();
// Carries "Negato da Quillanthor." as the agent's message.
QString deny();

// The answer to an "AskUserQuestion" request: allow, with the questions echoed back and each
// question's text mapped to its answer. Nothing when the questions JSON doesn't parse.
std::optional<QString> answers(const QByteArray &questionsJSON, const QHash<QString, QString> &answers);

} // namespace AskReplies
