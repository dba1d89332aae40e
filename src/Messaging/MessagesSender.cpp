#include "Messaging/MessagesSender.h"

#include "Messaging/OSAScript.h"
#include "Messaging/ReplyNote.h"
#include "Support/Defaults.h"
#include "Support/UnicodeText.h"

#include <QCoreApplication>

QString messagesReplyScript()
{
    return QStringLiteral("on run argv\n"
                          "    set theText to item 1 of argv\n"
                          "    set theChat to item 2 of argv\n"
                          "    set theHandle to item 3 of argv\n"
                          "    tell application \"Messages\"\n"
                          "        try\n"
                          "            send theText to chat id theChat\n"
                          "        on error errText number errNumber\n"
                          "            if theHandle is \"\" or errNumber is -1743 then error errText number errNumber\n"
                          "            send theText to participant theHandle of (1st account whose service type = "
                          "iMessage)\n"
                          "        end try\n"
                          "    end tell\n"
                          "end run");
}

void sendMessagesReply(const QString &text, const QString &chatGUID, const std::optional<QString> &handle,
                       Defaults &defaults, ReplyAnswer answer)
{
    const QStringList arguments{text, chatGUID, handle.value_or(QString())};
    runOSAScript(messagesReplyScript(), arguments,
                 [chatGUID, &defaults, answer = std::move(answer)](int status, const QString &errorText) {
                     if (status == 0) {
                         recordAutomationStatus(defaults, messagesBundleIdentifier, std::nullopt);
                         const QStringList pieces = chatGUID.split(QLatin1Char(';'), Qt::SkipEmptyParts);
                         setLastReplyNote(QStringLiteral("Messaggi: inviato (chat %1)")
                                              .arg(pieces.isEmpty() ? QStringLiteral("?") : pieces.first()));
                         answer(std::nullopt);
                         return;
                     }
                     setLastReplyNote(QStringLiteral("Messaggi: errore %1 · %2").arg(status).arg(trimmedText(errorText)));
                     // The script tool reports the refusal in words or by its number; either is one.
                     if (errorText.contains(QLatin1String("-1743"))
                         || errorText.toLower().contains(QLatin1String("not authorized"))) {
                         recordAutomationStatus(defaults, messagesBundleIdentifier, AutomationStatus::refusedError());
                         answer(QCoreApplication::translate(
                             "Reply", "Consenti a Quillanthor di controllare Messaggi (Privacy › Automazione)"));
                         return;
                     }
                     recordAutomationStatus(defaults, messagesBundleIdentifier,
                                            QVariantMap{{QStringLiteral("NSAppleScriptErrorMessage"), errorText}});
                     answer(QCoreApplication::translate("Reply", "Messaggi non ha inviato la risposta"));
                 });
}
