#pragma once

#include "Platform/AutomationStatus.h"

#include <QString>
#include <functional>
#include <optional>

class Defaults;

// A reply to a Messages chat, sent by the Messages application through the system's script tool:
// to the chat by its identifier, else (when a handle is known) to the handle as an iMessage
// participant. Answers the card's failure text, or nothing when it was sent; on the main thread.
// Records in "automationStatus.com.apple.MobileSMS" whether the system lets this program drive
// Messages (true after a send, false after a refusal, unchanged otherwise) and leaves a note in
// lastReplyNote().
using ReplyAnswer = std::function<void(const std::optional<QString> &failure)>;
void sendMessagesReply(const QString &text, const QString &chatGUID, const std::optional<QString> &handle,
                       Defaults &defaults, ReplyAnswer answer);

// The script, 468 characters; the reply, chat identifier and handle arrive as its arguments.
QString messagesReplyScript();
inline const QString messagesBundleIdentifier = QStringLiteral("com.apple.MobileSMS");
inline const QString messagesAutomationKey = AutomationStatus::keyPrefix + messagesBundleIdentifier;
