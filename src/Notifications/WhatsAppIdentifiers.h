#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How WhatsApp's stores name people, taken apart into what the reader can look up. Free
// functions without state; every input comes from WhatsApp's stores and may be anything.
//
// A JID is "<user>[:<device>]@<server>". Accounts known by their telephone number live on the
// phone-account server and their user part is the number (digits, no "+"); anonymous accounts
// (LIDs) live on "lid" and their user part is an opaque number that is no telephone number.
//
// Address-book lookup keys: "j:" + a JID's user part (five characters or more), and "p:" + the
// last nine digits of a telephone number (eight digits or more).

// The server of accounts identified by their telephone number.
inline const QString whatsAppPhoneServer = QStringLiteral("s.whatsapp.net");

// A sender known only by its JID: a phone-account number gets a "+" in front; a LID's digits stay
// bare (they are no telephone number); anything else comes back as its user part or unchanged.
QString jidSenderLabel(const QString &jid);

// The telephone number (digits, 8 to 15 of them) of a phone-account JID, device dropped; none
// for any other JID.
std::optional<QString> phoneFromJID(const QString &jid);

// The "p:" key of a telephone number written with digits and any of " +-()./"; empty for
// fewer than eight digits or any other character.
QStringList phoneKeys(const QString &text);

// The lookup keys of a JID or of a telephone number: a JID gives its "j:" key, then (unless it
// is a LID) its "p:" key; a text without "@" gives its "p:" key.
QStringList jidKeys(const QString &text);

// The "j:" key alone of a bare LID (the digits of an address-book LID column without "@").
QStringList lidKeys(const QString &lid);

// A JID's user part: the text before the first "@", cut before the first ":".
QString jidUserPart(const QString &jid);

// "@" + the JID's server ("@lid"), or "numero" for a text without one; for status texts, which
// never show a number or a name.
QString jidKind(const QString &jid);

// Not empty and made only of digits, " ", "+", "-", "(" and ")".
bool looksLikePhoneNumber(const QString &text);

// The text without invisible format characters (general category Cf) and variation selectors
// (U+FE00 to U+FE0F); every other character keeps its place.
QString normalizedChatText(const QString &text);

// A chat name as WhatsApp's chat list shows it: normalized, white-space runs folded to single
// blanks, none at the ends. It names a chat for a reply by name and for the name-to-number map.
QString chatNameKey(const QString &name);
