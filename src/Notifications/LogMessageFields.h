#pragma once

#include <QString>

// One named field of the notification daemon's printed entity description, e.g.
//     _title: Optional("Anna"), _subtitle: nil, _body: Optional("Ci vediamo alle \"8\"")
// A value that carries text is printed as an optional string with escapes; "<private>" marks a
// value that the log hides.
struct MessageField
{
    enum class Kind { absent, redacted, text };

    Kind kind = Kind::absent;
    QString text; // only for Kind::text; may be empty

    static MessageField absent() { return {}; }
    static MessageField redacted() { return {Kind::redacted, {}}; }
    static MessageField withText(QString text) { return {Kind::text, std::move(text)}; }

    bool isAbsent() const { return kind == Kind::absent; }
    bool isRedacted() const { return kind == Kind::redacted; }
    bool hasText() const { return kind == Kind::text && !text.isEmpty(); }
    bool operator==(const MessageField &) const = default;
};

// Reads the field `name` (for example "_title") from `message` and turns its printed value back
// into plain text, without invisible format characters and trimmed.
MessageField messageField(const QString &name, const QString &message);
