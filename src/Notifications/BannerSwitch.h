#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

// Hides the system's own banners for the applications whose notifications the notch shows, and
// restores them.
//
// Contract: main thread. apply(true, …) hides them (keeping the earlier styles), apply(false, …)
// restores the kept styles; with restart the notification service is restarted to take the
// change. A failure is recorded in lastResult(), never reported to the caller.
class BannerSwitch
{
public:
    virtual ~BannerSwitch() = default;

    virtual void apply(bool hide, bool restart) = 0;
    virtual QString lastResult() const = 0;

    static std::unique_ptr<BannerSwitch> create();
};

// The desktop's notification server offers no per-application banner style to switch.
class UnavailableBannerSwitch final : public BannerSwitch
{
public:
    void apply(bool, bool) override { m_result = QStringLiteral("non disponibile su questo sistema"); }
    QString lastResult() const override { return m_result; }

private:
    QString m_result = QStringLiteral("non ancora applicato");
};

// Tests: records every apply; "banners.apply(hide|show)" goes to `log`.
class RecordingBannerSwitch final : public BannerSwitch
{
public:
    explicit RecordingBannerSwitch(QStringList *log = nullptr) : m_log(log) {}
    void apply(bool hide, bool restart) override
    {
        applied << qMakePair(hide, restart);
        if (m_log)
            *m_log << (hide ? QStringLiteral("banners.apply(hide)") : QStringLiteral("banners.apply(show)"));
    }
    QString lastResult() const override { return {}; }

    QList<QPair<bool, bool>> applied; // (hide, restart)

private:
    QStringList *m_log;
};

inline std::unique_ptr<BannerSwitch> BannerSwitch::create()
{
    return std::make_unique<UnavailableBannerSwitch>();
}
