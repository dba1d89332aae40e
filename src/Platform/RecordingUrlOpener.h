#pragma once

#include "Platform/UrlOpener.h"

#include <QHash>
#include <QList>
#include <QStringList>

// For tests: records every opened link and answers handler questions from a table (a scheme
// that isn't in it has no handler), on the next scheduler turn as the contract says.
class RecordingUrlOpener final : public UrlOpener
{
public:
    void setHandler(const QString &scheme, const QString &handler) { m_handlers.insert(scheme.toLower(), handler); }
    void removeHandler(const QString &scheme) { m_handlers.remove(scheme.toLower()); }

    QList<QUrl> opened() const { return m_opened; }
    // What open() answers: whether a handler took the link.
    void setOpens(bool opens) { m_opens = opens; }
    QStringList queries() const { return m_queries; }

    bool open(const QUrl &url) override;
    void findHandler(const QString &scheme, std::function<void(std::optional<QString> handler)> answer) override;

private:
    QHash<QString, QString> m_handlers;
    QList<QUrl> m_opened;
    QStringList m_queries;
    bool m_opens = true;
};
