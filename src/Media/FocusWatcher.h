#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Follows the desktop's Focus (do not disturb) mode.
//
// Contract: the owner sets onChange, then calls start() once; onChange runs on the main thread
// when the mode or its on/off state changes.
class FocusWatcher
{
public:
    struct Mode
    {
        QString id;
        QString name;
        QString symbol;
        bool operator==(const Mode &) const = default;
    };

    virtual ~FocusWatcher() = default;

    std::function<void(const Mode &mode, bool active)> onChange;
    virtual void start() = 0;

    static std::unique_ptr<FocusWatcher> create();
};

// Reports no Focus mode: the Focus HUD never appears.
class NoFocusWatcher final : public FocusWatcher
{
public:
    void start() override {}
};

// Tests: records "focus.start" in `log`; change() reports a mode.
class ScriptedFocusWatcher final : public FocusWatcher
{
public:
    explicit ScriptedFocusWatcher(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("focus.start");
    }
    void change(const Mode &mode, bool active)
    {
        if (onChange)
            onChange(mode, active);
    }

private:
    QStringList *m_log;
};

inline std::unique_ptr<FocusWatcher> FocusWatcher::create()
{
    return std::make_unique<NoFocusWatcher>();
}
