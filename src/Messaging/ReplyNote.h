#pragma once

#include <QString>

// The one-line note of the last reply or reaction, for the controller's diagnostics report only
// (never shown on a card). "nessuna risposta inviata" until the first attempt. Main thread.
QString lastReplyNote();
void setLastReplyNote(const QString &note);

// Seconds rounded to one decimal, halves away from zero, always with one decimal: "3.0", "12.5".
QString replyElapsedText(double seconds);

// A chat name as the reply code compares it: `normalizedChatText`, white-space runs folded to one
// blank, none at the ends.
QString cleanedChatName(const QString &name);

// The card's text for a web session's failed step: "chat-not-found", "chat-ambiguous" and
// "draft-present" have their own texts; any other step gives "<label> Web non ha inviato la
// risposta".
QString webFailureText(const QString &step, const QString &label);
