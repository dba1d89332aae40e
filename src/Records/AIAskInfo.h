#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One question a coding agent asks the user.
struct AIQuestion
{
    struct Option
    {
        QString label;       // never empty
        QString description; // "" when absent

        bool operator==(const Option &) const = default;
    };

    QString question; // never empty
    QString header;   // "" when absent
    QList<Option> options;
    bool multiSelect = false;

    bool operator==(const AIQuestion &) const = default;

    // One question object of an "AskUserQuestion" request: nothing when the question text is
    // missing or empty, or when any option lacks a non-empty label.
    static std::optional<AIQuestion> parse(const QJsonObject &object);
};

// A coding agent's permission request, question or idle notice, as an ask card carries it.
struct AIAskInfo
{
    enum class Kind { permission, question, info };

    Kind kind = Kind::info;
    QString sessionID; // "" when absent
    QString project;   // last path component of the agent's working folder, "" when absent
    QString headline;
    QString detail; // at most 140 characters
    QList<AIQuestion> questions;
    std::optional<QByteArray> questionsJSON; // question requests only; echoed back in the answer

    bool operator==(const AIAskInfo &) const = default;
};
