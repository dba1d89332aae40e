#pragma once

#include <QString>

// The start of a reply that the WhatsApp senders look for in the message field: the first 16
// user-perceived characters of the text trimmed of blanks and line breaks (an emoji of several
// scalars counts as one).
QString replyProbe(const QString &text);
