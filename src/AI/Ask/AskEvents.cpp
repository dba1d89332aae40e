/*
 * Turns one hook call's JSON body into an AskEvent without acting on it. read switches on
 * "hook_event_name" and builds a permission card, a question card through questionInfo, a notice,
 * or a bare session-activity or other kind. questionInfo keeps questions only when every element
 * of "questions" is an object that AIQuestion::parse accepts; otherwise it builds a notice from
 * the first question's text. Card details go through AskFormatting to fit one line, and headlines
 * are translated in the "AIAskCenter" context.
 */
#include "AI/Ask/AskEvents.h"

#include "AI/Ask/AskFormatting.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

// The card texts belong to the centre's translation context.
QString textMember(const QJsonObject &object, const QString &key)
{
    // A member that is missing or holds another type reads as an empty string, so no badly typed
    // field can make read fail.
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

namespace AskEvents {

AIAskInfo questionInfo(const QJsonObject &input, const QString &sessionID, const QString &project)
{
    const QJsonValue questionsValue = input.value(QStringLiteral("questions"));
    QJsonArray raw;
    // A single non-object element empties raw, so [{…}, 3] yields no questions and takes the
    // notice path with no first text to show.
    if (questionsValue.isArray()) {
        raw = questionsValue.toArray();
        for (const QJsonValue &question : std::as_const(raw)) {
            if (!question.isObject()) {
                raw = QJsonArray();
                break;
            }
        }
    }

    QList<AIQuestion> questions;
    // Elements that fail to parse are dropped here; the size comparison below notices the loss.
    for (const QJsonValue &question : std::as_const(raw)) {
        if (const std::optional<AIQuestion> parsed = AIQuestion::parse(question.toObject()))
            questions << *parsed;
    }

    AIAskInfo info;
    info.sessionID = sessionID;
    info.project = project;
    info.headline = QCoreApplication::translate("AIAskCenter", "Claude Code ha una domanda");
    // All must parse: with 3 raw elements of which 2 parse, 2 ≠ 3 and the ask becomes a notice.
    // The raw array is kept as compact JSON so the answer can echo it back unchanged.
    if (!questions.isEmpty() && questions.size() == raw.size()) {
        info.kind = AIAskInfo::Kind::question;
        info.detail = AskFormatting::shortened(questions.first().question);
        info.questions = questions;
        info.questionsJSON = QJsonDocument(raw).toJson(QJsonDocument::Compact);
        return info;
    }

    // raw is empty when "questions" is missing, not an array, or holds a non-object; the generic
    // line then stands in for the first question's text.
    const QJsonValue first = raw.isEmpty() ? QJsonValue() : raw.first().toObject().value(QStringLiteral("question"));
    info.kind = AIAskInfo::Kind::info;
    info.detail = AskFormatting::shortened(first.isString() ? first.toString() : QCoreApplication::translate("AIAskCenter", "Ha una domanda per te."));
    return info;
}

AskEvent read(const QJsonObject &body)
{
    AskEvent event;
    const QString name = textMember(body, QStringLiteral("hook_event_name"));
    event.sessionID = textMember(body, QStringLiteral("session_id"));
    const QString project = AskFormatting::projectName(textMember(body, QStringLiteral("cwd")));

    // The question tool also arrives as a PermissionRequest; its kind depends on whether its
    // questions parsed.
    if (name == QLatin1String("PermissionRequest")) {
        const QString tool = textMember(body, QStringLiteral("tool_name"));
        const QJsonValue inputValue = body.value(QStringLiteral("tool_input"));
        // A non-object "tool_input" reads as an empty object, so askSummary falls back to the tool
        // name alone.
        const QJsonObject input = inputValue.isObject() ? inputValue.toObject() : QJsonObject();
        if (tool == QLatin1String("AskUserQuestion")) {
            event.info = questionInfo(input, event.sessionID, project);
            event.kind = event.info.kind == AIAskInfo::Kind::question ? AskEvent::Kind::question
                                                                      : AskEvent::Kind::unreadableQuestion;
            return event;
        }
        // Every other tool becomes a permission card summarised as "Tool: argument".
        event.kind = AskEvent::Kind::permission;
        event.info.kind = AIAskInfo::Kind::permission;
        event.info.sessionID = event.sessionID;
        event.info.project = project;
        event.info.headline = QCoreApplication::translate("AIAskCenter", "Claude Code chiede il permesso");
        event.info.detail = AskFormatting::askSummary(tool, input);
        return event;
    }

    if (name == QLatin1String("Notification")) {
        const QString message = textMember(body, QStringLiteral("message"));
        const QString type = textMember(body, QStringLiteral("notification_type"));
        event.kind = AskEvent::Kind::notice;
        event.info.kind = AIAskInfo::Kind::info;
        event.info.sessionID = event.sessionID;
        event.info.project = project;
        // Only these two notification types get the "needs you" headline; any other type, or none,
        // gets the "waiting" one.
        event.info.headline = type == QLatin1String("elicitation_dialog") || type == QLatin1String("agent_needs_input")
            ? QCoreApplication::translate("AIAskCenter", "Claude Code ha bisogno di te")
            : QCoreApplication::translate("AIAskCenter", "Claude Code ti sta aspettando");
        event.info.detail =
            AskFormatting::shortened(message.isEmpty() ? QCoreApplication::translate("AIAskCenter", "Aspetta una tua risposta.") : message);
        return event;
    }

    // An unknown or missing event name (read as "") matches none of these and ends as other.
    static const QStringList sessionEvents = {QStringLiteral("UserPromptSubmit"), QStringLiteral("PostToolUse"),
                                              QStringLiteral("Stop"), QStringLiteral("SessionEnd")};
    event.kind = sessionEvents.contains(name) ? AskEvent::Kind::sessionActivity : AskEvent::Kind::other;
    return event;
}

} // namespace AskEvents
