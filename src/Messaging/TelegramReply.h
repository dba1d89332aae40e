#pragma once

#include "Notch/Core/NotchNotification.h"

class WebMessenger;

// "ru.keepcoder.telegram", "org.telegram.desktop": the Telegram applications whose cards can be
// answered through the Telegram web session (lower-cased).
const QSet<QString> &telegramBundleIDs();

// The card with a Telegram reply target to its cleaned title, when it is a standard card of a
// Telegram application (not a placeholder, no target yet) and `telegram` is ready; else unchanged.
NotchNotification attachTelegramReply(NotchNotification card, const WebMessenger *telegram);
