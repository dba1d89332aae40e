/*
 * Builds the JSON bodies that answer a hook call. There are fixed strings for no decision, allow
 * and deny, and for questions there is an allow whose "updatedInput" carries the original
 * questions with an answers map beside them.
 */
#include "AI/Ask/AskReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace AskReplies {

QString noDecision()
{
    return QStringLiteral("{}");
}

QString allow()
{
    return QStringLiteral(
        R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})");
}

QString deny()
{
    return QStringLiteral(R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":)"
                          R"({"behavior":"deny","message":"Negato da Quillanthor."}}})");
}

std::optional<QString> answers(const QByteArray &questionsJSON, const QHash<QString, QString> &answers)
{
    QJsonParseError error;
    const QJsonDocument questions = QJsonDocument::fromJson(questionsJSON, &error);
    // A questions blob that doesn't parse gives no reply at all, so the caller never sends answers
    // without their questions.
    if (error.error != QJsonParseError::NoError || questions.isNull())
        return std::nullopt;

    QJsonObject answerObject;
    // QJsonObject keeps keys sorted, so the output order follows the question texts and not the
    // hash order.
    for (auto it = answers.begin(); it != answers.end(); ++it)
        answerObject.insert(it.key(), it.value());
    // The parsed document is echoed back as whatever it was, array or object.
    const QJsonValue questionsValue =
        questions.isArray() ? QJsonValue(questions.array()) : QJsonValue(questions.object());
    const QJsonObject reply{{QStringLiteral("hookSpecificOutput"),
                             QJsonObject{{QStringLiteral("hookEventName"), QStringLiteral("PermissionRequest")},
                                         {QStringLiteral("decision"),
                                          QJsonObject{{QStringLiteral("behavior"), QStringLiteral("allow")},
                                                      {QStringLiteral("updatedInput"),
                                                       QJsonObject{{QStringLiteral("questions"), questionsValue},
                                                                   {QStringLiteral("answers"), answerObject}}}}}}}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace AskReplies
