#pragma once

#include <QStringList>
#include <functional>
#include <memory>

// The keyboard's lock state that the notch follows: caps lock.
//
// Contract: capsLockOn() answers the state of now; after start() onCapsLockChanged is called on
// the main thread with the new state whenever it changes (never for an unchanged state).
class ModifierKeys
{
public:
    virtual ~ModifierKeys() = default;

    virtual bool capsLockOn() const = 0;
    virtual void start() = 0;
    std::function<void(bool on)> onCapsLockChanged;

    // The X server's keyboard extension where there is one, else the unavailable state.
    static std::unique_ptr<ModifierKeys> create();
};

// No X server to read caps lock from: it reads as off and never changes, so no caps-lock HUD
// appears.
class UnavailableModifierKeys final : public ModifierKeys
{
public:
    bool capsLockOn() const override { return false; }
    void start() override {}
};

// Tests: a caps-lock state the test sets; `log` (if given) records "modifierKeys.start".
class ScriptedModifierKeys final : public ModifierKeys
{
public:
    explicit ScriptedModifierKeys(QStringList *log = nullptr) : m_log(log) {}
    bool capsLockOn() const override { return m_on; }
    void start() override
    {
        m_started = true;
        if (m_log)
            *m_log << QStringLiteral("modifierKeys.start");
    }
    void setCapsLock(bool on)
    {
        if (on == m_on)
            return;
        m_on = on;
        if (m_started && onCapsLockChanged)
            onCapsLockChanged(on);
    }

private:
    QStringList *m_log;
    bool m_on = false;
    bool m_started = false;
};
