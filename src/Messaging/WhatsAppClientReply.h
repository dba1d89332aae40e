#pragma once

#include "Notch/Core/NotchNotification.h"

class WebMessenger;

// The card with a WhatsApp reply target to the chat its cleaned title names, when it is a standard
// card of WhatsApp (not a placeholder, no target yet: a card read from WhatsApp's own store
// carries a better one) and `whatsApp` is ready; else unchanged. On Linux such cards come from
// the desktop clients that wrap WhatsApp Web: they tell nothing of the chat but its name, and
// only the web session can answer it.
NotchNotification attachWhatsAppReply(NotchNotification card, const WebMessenger *whatsApp);
