#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// The kind of reply the user is writing on a card.
namespace Reply {
Q_NAMESPACE
enum class Mode { text, reactions };
Q_ENUM_NS(Mode)
} // namespace Reply

using ReplyMode = Reply::Mode;

// The progress of a reply. `failed` carries the text shown to the user; two states are equal
// when their cases are equal and, for `failed`, their texts too.
class ReplyState
{
    Q_GADGET
    // Which step the reply is at.
    Q_PROPERTY(Case kind READ kind CONSTANT)
    // The failure text of a `failed` reply; empty otherwise.
    Q_PROPERTY(QString message READ message CONSTANT)

public:
    enum class Case { editing, sending, sent, failed };
    Q_ENUM(Case)

    ReplyState() = default;
    static ReplyState editing() { return ReplyState(Case::editing); }
    static ReplyState sending() { return ReplyState(Case::sending); }
    static ReplyState sent() { return ReplyState(Case::sent); }
    static ReplyState failed(QString message) { return ReplyState(Case::failed, std::move(message)); }

    Case kind() const { return m_case; }
    QString message() const { return m_message; }

    friend bool operator==(const ReplyState &a, const ReplyState &b)
    {
        return a.m_case == b.m_case && (a.m_case != Case::failed || a.m_message == b.m_message);
    }
    friend bool operator!=(const ReplyState &a, const ReplyState &b) { return !(a == b); }

private:
    explicit ReplyState(Case c, QString message = {}) : m_case(c), m_message(std::move(message)) {}

    Case m_case = Case::editing;
    QString m_message;
};
