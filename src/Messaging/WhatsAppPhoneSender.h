#pragma once

#include "Messaging/ReplyServices.h"
#include "Platform/Workspace.h"
#include "Support/Task.h"

#include <QString>
#include <memory>
#include <optional>

// A reply to a WhatsApp chat addressed by phone number, through the WhatsApp desktop
// application: opens its send URL with the text, waits for WhatsApp to come forward and for the
// text to show in its focused field, presses Return and gives the focus back to `returnTo`.
// `failure` ends as the card's text, or none when Return was pressed with WhatsApp in front.
// Leaves a note in lastReplyNote().
Task sendWhatsAppReplyByPhone(QString text, QString phone, std::optional<RunningApplication> returnTo,
                              ReplyServices services, std::shared_ptr<std::optional<QString>> failure);

// The send URL's text: "whatsapp://send?phone=<digits>&text=<percent-encoded text>", every
// character but the unreserved ones encoded as UTF-8 bytes. None when the phone is not made of
// digits (one leading "+" is dropped): it goes into the URL as it is.
std::optional<QString> whatsAppSendUrl(const QString &text, const QString &phone);

// The focused element of the application `pid` shows `text` in its value.
bool focusedFieldContains(AccessibilityTree &tree, qint32 pid, const QString &text);
