#pragma once

#include "Records/MeetingJoin.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class UrlOpener;

// Recognising joinable online-meeting links, finding them in text, and opening a meeting,
// preferably in the meeting application itself. Pure functions apart from `open`; main thread.
namespace MeetingLinks {

// The meeting link a URL is (after unwrapping an Outlook safe link), or nothing. Hosts are
// compared exactly or as a subdomain ("xzoom.us" is not Zoom).
std::optional<MeetingJoin> join(const QUrl &url);

// The link an Outlook safe link wraps (its "url" parameter), or the URL itself. One level only.
QUrl unwrapSafeLink(const QUrl &url);

// The first meeting link in the text, or nothing; an empty text is not searched.
std::optional<MeetingJoin> first(const std::optional<QString> &text);
// Every distinct meeting link in the text, in order of appearance.
QList<MeetingJoin> all(const std::optional<QString> &text);

// Tells whether some application handles links of a scheme ("msteams", "zoommtg").
using HandlerProbe = std::function<bool(const QString &scheme)>;

// The link that opens the meeting in its own application: "msteams:" for a Teams link on the
// work host, "zoommtg://<host>/join?action=join&confno=…[&pwd=…]" for a Zoom "/j/" or "/w/"
// link; nothing for other links or when no application handles the scheme.
std::optional<QUrl> appURL(const MeetingJoin &join, const HandlerProbe &hasHandler);
// The scheme appURL would need a handler for, when the link could have an application link.
std::optional<QString> appScheme(const MeetingJoin &join);

// Opens the meeting: in its application when one handles its link (asked afresh each time),
// else the web link. Nothing is reported either way.
void open(const MeetingJoin &join, UrlOpener &opener);
void open(const MeetingJoin &join);

} // namespace MeetingLinks
