#pragma once

#include <QObject>

// The system's reduce-motion accessibility option.
//
// Contract: `reduceMotion()` answers the option as it is now and may be called at any time on
// the main thread; `changed()` is emitted on the main thread after the option changed (never
// for a write of the same value). The chosen implementation lives for the whole process.
class SystemMotionSetting : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The implementation for this system unless replaced.
    static SystemMotionSetting &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(SystemMotionSetting *setting);

    virtual bool reduceMotion() const = 0;

Q_SIGNALS:
    void changed();
};

// No system option at all: always "off", never changing. The process's setting until the
// controller installs the desktop's (DesktopMotionSetting), and the one of tools and tests
// that want only the application's own switch to count.
class NoSystemMotionSetting final : public SystemMotionSetting
{
    Q_OBJECT
public:
    using SystemMotionSetting::SystemMotionSetting;
    bool reduceMotion() const override { return false; }
};

// For tests: an option that a test turns on and off.
class ScriptedSystemMotionSetting final : public SystemMotionSetting
{
    Q_OBJECT
public:
    using SystemMotionSetting::SystemMotionSetting;
    bool reduceMotion() const override { return m_reduce; }
    void setReduceMotion(bool reduce);

private:
    bool m_reduce = false;
};
