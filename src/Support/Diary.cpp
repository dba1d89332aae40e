#include "Support/Diary.h"

#include <algorithm>

Diary::Diary(int cap, QString timeFormat, Scheduler &scheduler)
    : m_cap(std::max(1, cap)), m_timeFormat(std::move(timeFormat)), m_scheduler(scheduler)
{
}

void Diary::add(const QString &line)
{
    const QDateTime local = m_scheduler.now().toLocalDateTime();
    QString stamp;
    // A trailing ".z" means tenths of a second here (Qt's "z" would give milliseconds).
    if (m_timeFormat.endsWith(QLatin1String(".z"))) {
        stamp = local.toString(m_timeFormat.chopped(2)) + QLatin1Char('.') + QString::number(local.time().msec() / 100);
    } else {
        stamp = local.toString(m_timeFormat);
    }
    m_lines.append(stamp + QLatin1Char(' ') + line);
    while (m_lines.size() > m_cap)
        m_lines.removeFirst();
}
