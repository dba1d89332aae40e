#include "Settings/CopyFeedback.h"

CopyFeedback::CopyFeedback(QObject *parent) : QObject(parent), m_scheduler(Scheduler::shared())
{
}

CopyFeedback::~CopyFeedback()
{
    for (TimerId reset : m_resets)
        m_scheduler.cancel(reset);
}

void CopyFeedback::pressed()
{
    setCopied(true);
    const TimerId reset = m_scheduler.after(showSeconds, this, [this] {
        setCopied(false);
        m_resets.removeFirst();
    });
    m_resets << reset;
}

void CopyFeedback::setCopied(bool copied)
{
    if (copied == m_copied)
        return;
    m_copied = copied;
    Q_EMIT copiedChanged();
}
