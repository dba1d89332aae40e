/*
 * Keeps the state of one held ask. Each setter emits its change signal only when the value
 * actually changes. reply() sends the single answer on the held connection and then drops it, so a
 * second reply sends nothing. The time-out task is cancelled when it is replaced, when a reply is
 * sent and when the ask is destroyed.
 */
#include "AI/Ask/AIAskPending.h"

AIAskPending::AIAskPending(AIAskInfo info, HookConnection *connection, Date arrived, double arrivedUptime,
                           QObject *parent)
    : QObject(parent),
      m_arrived(arrived),
      m_arrivedUptime(arrivedUptime),
      m_info(std::move(info)),
      m_connection(connection)
{
}

AIAskPending::~AIAskPending()
{
    m_timeout.cancel();
}

void AIAskPending::setInfo(const AIAskInfo &info)
{
    if (info == m_info)
        return;
    m_info = info;
    Q_EMIT infoChanged();
}

void AIAskPending::setTimeout(Task task)
{
    m_timeout.cancel();
    m_timeout = std::move(task);
}

// Unlike setTimeout, this also clears the stored task after cancelling it.
void AIAskPending::cancelTimeout()
{
    m_timeout.cancel();
    m_timeout = Task();
}

void AIAskPending::setExpanded(bool expanded)
{
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    Q_EMIT isExpandedChanged();
}

void AIAskPending::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void AIAskPending::setTyping(bool typing)
{
    if (typing == m_isTyping)
        return;
    m_isTyping = typing;
    Q_EMIT isTypingChanged();
}

void AIAskPending::setOtherText(const QString &text)
{
    if (text == m_otherText)
        return;
    m_otherText = text;
    Q_EMIT otherTextChanged();
    // onTextChange runs only after the new text is stored and otherTextChanged has been emitted.
    if (onTextChange)
        onTextChange();
}

const AIQuestion *AIAskPending::currentQuestion() const
{
    if (m_step < 0 || m_step >= m_info.questions.size())
        return nullptr;
    return &m_info.questions[m_step];
}

// m_connection is a QPointer, so a connection deleted elsewhere reads as null here and no reply is
// written.
void AIAskPending::reply(const QString &body)
{
    cancelTimeout();
    if (!m_connection)
        return;
    m_connection->send(200, body);
    m_connection = nullptr;
}
