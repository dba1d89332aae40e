#pragma once

#include "Media/FocusWatcher.h"
#include "Support/Scheduler.h"

#include <QDateTime>
#include <QObject>
#include <optional>

// Follows the Focus (do not disturb) mode: from the Focus state files under the user's Library
// when they exist, else from the desktop notification server's "Inhibited" state, polled every
// 1.5 s. The state found by the first complete read is recorded silently.
//
// Contract: main thread. The owner sets onChange and calls start(); onChange(mode, true) when a
// mode comes on or replaces another, onChange(previous, false) when it goes off.
class DesktopFocusWatcher final : public QObject, public FocusWatcher
{
    Q_OBJECT
public:
    DesktopFocusWatcher(Scheduler &scheduler, QObject *parent = nullptr);

    void start() override;
    void poll();
    QString status() const { return m_status; }
    std::optional<Mode> current() const { return m_current; }

    QString databaseFolder() const;
    // The mode the notification server's "Inhibited" stands for.
    static Mode inhibitedMode();

private:
    void pollFiles();
    void pollNotificationServer();
    Mode lookupMode(const QString &identifier) const;
    void complete(const std::optional<Mode> &mode);

    Scheduler &m_scheduler;
    TimerId m_timer = 0;
    QString m_status = QStringLiteral("spento");
    std::optional<Mode> m_current;
    bool m_primed = false;
    std::optional<QDateTime> m_lastModified;
    bool m_asking = false;
};
