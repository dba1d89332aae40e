#pragma once

#include "Records/MessageMedia.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What the columns of the Messages store mean: the text inside a message's archived attributed
// body, the kind of media an attachment is, and the card text of a message that has no text.
// Free functions without state; every input comes from another program and may be anything.

// The plain text of an `attributedBody` value (an attributed string archived in the typedstream
// format): the string that follows the first "NSString" class name, after the five bytes that
// follow the name. Its length is one byte, or 0x81 and a 16-bit, or 0x82 and a 32-bit
// little-endian length. None when there is no "NSString", the length is 0 or runs past the data,
// the text would end past the data, or the bytes are no valid UTF-8.
std::optional<QString> typedstreamText(const QByteArray &data);

// The media kind of an attachment from its lower-cased MIME type, UTI and file extension and its
// sticker flag; none for a file that is no picture, film or sound.
std::optional<MessageMediaKind> attachmentKind(const QString &mimeType, const QString &uti, const QString &extension,
                                               bool isSticker);

// The card text of a message without text, from the kinds of its attachments in order (none for
// a file that is no media): "Nuovo messaggio" without attachments, "📎 Allegato" when any is no
// media, else after the first kind ("📷 2 foto" for two or more pictures).
QString attachmentPlaceholder(const QList<std::optional<MessageMediaKind>> &kinds);
