#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Hides the system's own banners for the applications whose notifications the notch shows, and
// restores them.
//
// Contract: main thread. apply(true, …) hides them (keeping the earlier styles), apply(false, …)
// restores the kept styles; with restart the notification service is restarted to take the
// change. A failure is recorded in lastResult(); the answer (true on success or when nothing had
// to change) is for diagnostics only. The real one is SystemBanners.
class BannerSwitch
{
public:
    virtual ~BannerSwitch() = default;

    virtual bool apply(bool hide, bool restart) = 0;
    virtual QString lastResult() const = 0;
};

// Tests: records every apply; "banners.apply(hide|show)" goes to `log`.
class RecordingBannerSwitch final : public BannerSwitch
{
public:
    explicit RecordingBannerSwitch(QStringList *log = nullptr) : m_log(log) {}
    bool apply(bool hide, bool restart) override
    {
        applied << qMakePair(hide, restart);
        if (m_log)
            *m_log << (hide ? QStringLiteral("banners.apply(hide)") : QStringLiteral("banners.apply(show)"));
        return true;
    }
    QString lastResult() const override { return {}; }

    QList<QPair<bool, bool>> applied; // (hide, restart)

private:
    QStringList *m_log;
};
