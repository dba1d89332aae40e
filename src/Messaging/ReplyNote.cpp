#include "Messaging/ReplyNote.h"

#include "Notifications/WhatsAppIdentifiers.h"

#include <QCoreApplication>
#include <cmath>

namespace {
QString &replyNoteStorage()
{
    static QString note = QStringLiteral("nessuna risposta inviata");
    return note;
}
} // namespace

QString lastReplyNote()
{
    return replyNoteStorage();
}

void setLastReplyNote(const QString &note)
{
    replyNoteStorage() = note;
}

QString replyElapsedText(double seconds)
{
    const double tenths = std::round(seconds * 10.0); // std::round rounds halves away from zero
    return QString::number(tenths / 10.0, 'f', 1);
}

QString cleanedChatName(const QString &name)
{
    return chatNameKey(name);
}

QString webFailureText(const QString &step, const QString &label)
{
    if (step == QLatin1String("chat-not-found"))
        return QCoreApplication::translate("Reply", "Chat non trovata in %1 Web").arg(label);
    if (step == QLatin1String("chat-ambiguous"))
        return QCoreApplication::translate("Reply", "Più chat con questo nome: rispondi da %1").arg(label);
    if (step == QLatin1String("draft-present"))
        return QCoreApplication::translate("Reply", "C'è una bozza in questa chat: rispondi da %1").arg(label);
    return QCoreApplication::translate("Reply", "%1 Web non ha inviato la risposta").arg(label);
}
