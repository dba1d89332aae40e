#include "Platform/RecordingUrlOpener.h"

#include "Support/Scheduler.h"

bool RecordingUrlOpener::open(const QUrl &url)
{
    m_opened.append(url);
    return m_opens;
}

void RecordingUrlOpener::findHandler(const QString &scheme, std::function<void(std::optional<QString>)> answer)
{
    m_queries.append(scheme);
    const auto found = m_handlers.constFind(scheme.toLower());
    std::optional<QString> handler;
    if (found != m_handlers.constEnd())
        handler = *found;
    Scheduler::shared().after(0, [answer = std::move(answer), handler]() {
        if (answer)
            answer(handler);
    });
}
