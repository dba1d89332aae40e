#pragma once

#include <QDBusConnection>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FileEventSource;

// The brightness of the built-in display, 0 to 1.
//
// Contract: every call looks the panel up again, so a panel that appears or goes away is seen at
// the next call. Without a built-in panel (a desktop), or when its level cannot be read,
// level() is none and setLevel() does nothing and answers false. A level given to setLevel() is
// clamped to 0…1 first. Main thread only; a write may block briefly on the bus.
class BuiltInBrightness
{
public:
    virtual ~BuiltInBrightness() = default;

    virtual std::optional<double> level() = 0;
    // true when the write was accepted.
    virtual bool setLevel(double level) = 0;
    bool isAvailable() { return level().has_value(); }

    // After watch(): called on the main thread with the panel's level whenever the kernel reports
    // that it changed, whoever changed it (the desktop, a key the firmware handles, our own ramp).
    std::function<void(double level)> onLevelChanged;
    // Starts following the panel's changes; false when there is no panel to follow.
    virtual bool watch() { return false; }

    // The backlight of this machine, written through logind.
    static std::unique_ptr<BuiltInBrightness> create();
};

// The kernel's backlight class (/sys/class/backlight/<name>/brightness and max_brightness), read
// directly and written through logind's Session.SetBrightness, which lets the user of the active
// session write it without root. Of several panels the firmware one wins over the platform one
// and that over a raw one (a raw interface is often a second road to the same panel); names
// break ties. Changes are followed through inotify on the panel's actual_brightness (the kernel
// notifies it on every change of the backlight class), else on its brightness.
class LogindBacklight final : public BuiltInBrightness
{
public:
    static inline const QString defaultRoot = QStringLiteral("/sys/class/backlight");
    static inline const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

    explicit LogindBacklight(QDBusConnection systemBus = QDBusConnection::systemBus(), QString root = defaultRoot);

    ~LogindBacklight() override;

    std::optional<double> level() override;
    bool setLevel(double level) override;
    bool watch() override;

    struct Panel
    {
        QString name;
        int brightness = 0;
        int maxBrightness = 0;
    };
    // The panel that counts, read now; none when there is no readable one.
    std::optional<Panel> panel() const;

private:
    void panelChanged(const QString &file, int maxBrightness);

    QDBusConnection m_bus;
    QString m_root;
    std::unique_ptr<FileEventSource> m_watch;
    std::optional<double> m_reported;
};

// Tests: a level the test sets (none: no built-in display); records every write in `writes`;
// change() is a change made elsewhere, reported once watch() ran.
class ScriptedBrightness final : public BuiltInBrightness
{
public:
    bool watch() override
    {
        watching = current.has_value();
        return watching;
    }
    void change(double value)
    {
        current = value;
        if (watching && onLevelChanged)
            onLevelChanged(value);
    }

    std::optional<double> level() override { return current; }
    bool setLevel(double value) override
    {
        if (!current)
            return false;
        writes << value;
        if (followWrites)
            current = value;
        return true;
    }

    std::optional<double> current;
    bool followWrites = true;
    bool watching = false;
    QList<double> writes;
};
