#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Text helpers that every source of notification text applies. Stores keep names and ids as
// plain text, as Base64 of a protocol-buffer message, or as raw protocol-buffer bytes; bodies
// sometimes begin with a raw sender id. Free functions without state.

// The text of field 1 (length-delimited, UTF-8) of a protocol-buffer message at its top level,
// trimmed; none for empty data, malformed framing, invalid UTF-8, an empty text or no field 1.
std::optional<QString> protobufText(const QByteArray &data);

// True when the whole of the data is a well-formed sequence of top-level protocol-buffer fields.
bool isProtobufMessage(const QByteArray &data);

// Display text for a stored name or id: plain text comes back trimmed, Base64 or raw protocol
// buffers give their field 1, and an opaque id gives none.
std::optional<QString> readableText(const QString &text);

// A body without the raw sender id that some applications put in front of it ("<id>: message").
QString cleanSenderPrefix(const QString &text);
