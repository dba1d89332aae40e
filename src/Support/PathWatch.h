#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class FileEventSource;

// Tells when something may have appeared at a path that may not exist yet (a tool installed, a
// database made, a server's socket back), without polling: it watches the entries of the deepest
// folder on the way to the path that exists, and moves down as the folders below are made (or up
// when one goes).
//
// Contract (main thread): `onChange` runs after any entry of the watched folder changed, once per
// burst, and when the watch moved; the owner then looks at the path itself. Nothing runs after the
// object is destroyed.
class PathWatch final : public QObject
{
    Q_OBJECT
public:
    PathWatch(QString path, std::function<void()> onChange, QObject *parent = nullptr);
    ~PathWatch() override;

    QString path() const { return m_path; }
    // The folder watched now (empty when none could be, e.g. a relative path).
    QString watchedFolder() const { return m_folder; }

private:
    void rewatch();

    QString m_path;
    std::function<void()> m_onChange;
    QPointer<FileEventSource> m_source;
    QString m_folder;
};
