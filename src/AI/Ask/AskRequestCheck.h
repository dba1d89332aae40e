#pragma once

#include "AI/Ask/HttpRequestParser.h"

#include <QJsonObject>
#include <optional>

// Whether a request on the hook server is the coding agent's own. Anything else gets 404 "{}".
namespace AskRequestCheck {

// The request's JSON object when it passes, in this order: method POST, path exactly
// "/claude/" + token (compared in constant time), no Origin header (a browser page), neither Host
// nor Content-Length given twice (readers that take different copies see different requests), a
// Host whose host part is exactly 127.0.0.1 or localhost (an optional numeric port after it), and
// a body that is a JSON object.
std::optional<QJsonObject> accept(const AIAskRequest &request, const QString &token);

// Compares without an early exit, so the time taken tells nothing about where they differ.
bool constantTimeEquals(const QByteArray &given, const QByteArray &expected);

// "127.0.0.1", "localhost", either followed by ":" and a port number. A prefix match would let
// a rebound name such as "localhost.attacker.example" through.
bool isLoopbackHost(const QString &host);

} // namespace AskRequestCheck
