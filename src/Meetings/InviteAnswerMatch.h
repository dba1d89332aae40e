#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The answers to a calendar invitation, in the order the invitation chips report them. The case
// name appears in the responder's note.
enum class InviteResponse { accept = 0, maybe = 1, decline = 2 };

QString caseName(InviteResponse response);

// Which control of a Notification Center banner answers an invitation: its name, or the name of
// one of its custom actions, folded (foldTitle) is one of the answer's words. Names come from
// another application: format characters are dropped and only the first line of a "Name:"
// action counts.
namespace InviteAnswerMatch {

// "accetta", "accept"; "forse", "maybe", "tentative"; "rifiuta", "decline".
const QStringList &words(InviteResponse response);
// A control name read from the banner, folded for comparison (format characters removed).
QString foldedName(const QString &name);
bool isAnswerName(const QString &foldedName, InviteResponse response);
// The first of `actionNames` of the form "Name:<answer word>…" (the readable name cut at the
// first line break), as given; nothing when none is.
std::optional<QString> answerAction(const QStringList &actionNames, InviteResponse response);

} // namespace InviteAnswerMatch
