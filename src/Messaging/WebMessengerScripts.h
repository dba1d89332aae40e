#pragma once

#include <QJsonValue>
#include <QList>
#include <QImage>
#include <QPair>
#include <QSet>
#include <QString>
#include <optional>

// How a page script is called and how its answer is read. Page text and the user's text reach a
// script only as JSON literals of its parameters, never pasted into its source.
namespace WebMessengerScripts {

using Arguments = QList<QPair<QString, QString>>; // parameter name → value, in order

// `body` as the body of an async function called with `arguments`; the call settles to the
// JSON text of the script's answer (empty for undefined).
QString call(const QString &body, const Arguments &arguments);

// The answer as the page returned it: absent when the text is empty or not JSON.
std::optional<QJsonValue> answer(const QString &json);

// A send or react answer: "step" ("?" when missing) and "detail" (empty when missing); any
// answer that is not a map reads as an empty map.
struct StepAnswer
{
    QString step;
    QString detail;
    // "<step>" or "<step> · <detail>"
    QString note() const;
};
StepAnswer stepAnswer(const QString &json);

// An incoming answer: title and text, both non-empty, or nothing.
std::optional<QPair<QString, QString>> incomingAnswer(const QString &json);

// An unread answer: the chat keys ("wt:<service>:<normalized title>") of a list of titles;
// nothing when the answer is not a list of texts. Titles that normalize to nothing are skipped.
std::optional<QSet<QString>> unreadAnswer(const QString &json, const QString &service);

// The picture of a data URL: the Base64 after its first comma; null when it is none.
QImage dataUrlImage(const QString &url);

// A parameter name a script can take: an identifier, nothing else.
bool isParameterName(const QString &name);

} // namespace WebMessengerScripts
