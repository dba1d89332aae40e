#pragma once

#include "Records/AIAskInfo.h"

#include <QJsonObject>
#include <QString>

// What one hook call's JSON body asks of the centre, read without acting on it: the event, the
// session it belongs to and, for the events that become a card, the card's ask record.
struct AskEvent
{
    enum class Kind {
        permission,         // held until the user allows or denies (info.kind permission)
        question,           // held until the user answers (info.kind question)
        unreadableQuestion, // a question whose questions don't parse: a notice, answered at once
        notice,             // the agent waits for the user: a notice, answered at once
        sessionActivity,    // the session moved on: its notices go, answered at once
        other,              // anything else: answered at once
    };

    Kind kind = Kind::other;
    QString sessionID; // "" when absent
    AIAskInfo info;    // for permission, question, unreadableQuestion and notice

    bool isHeld() const { return kind == Kind::permission || kind == Kind::question; }
};

namespace AskEvents {

// The body of a request that passed AskRequestCheck. Never fails: text members of another type
// read as "", a question request whose questions don't all parse becomes a notice.
AskEvent read(const QJsonObject &body);

// A question request's "tool_input": questions when every element of "questions" is an object
// that parses, else the notice that takes its place.
AIAskInfo questionInfo(const QJsonObject &input, const QString &sessionID, const QString &project);

} // namespace AskEvents
