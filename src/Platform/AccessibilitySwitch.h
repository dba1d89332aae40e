#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

// The desktop's accessibility switch: whether applications put their user interfaces on the
// accessibility bus (AT-SPI), which the meeting controls and the chat drivers read. On Linux it
// is the `IsEnabled` property of `org.a11y.Status` on the session bus's `org.a11y.Bus` (at-spi2's
// bus launcher), which GNOME keeps in sync with its org.gnome.desktop.interface
// toolkit-accessibility key; any client may set it. Applications read it when they start:
// Chromium and Electron ones need --force-renderer-accessibility besides.
//
// Contract: main thread; state() answers from a cache at once, kept current from the launcher's
// PropertiesChanged and its name's owner, so nothing here waits on the bus. `changed()` follows
// every change of state(). Reading never starts the launcher. switchOn() asks a running launcher
// for the switch and returns at once (false with none to ask); the answer comes as a change. The implementation is chosen once (shared()) unless a test installs one.
class AccessibilitySwitch : public QObject
{
    Q_OBJECT
public:
    enum class State {
        unknown, // not read yet
        absent,  // no bus launcher runs on the session bus: nothing to switch from here
        off,
        on,
    };

    using QObject::QObject;

    virtual State state() const = 0;
    // Asks the launcher to switch accessibility on; false when there is no launcher to ask.
    virtual bool switchOn() = 0;

    static AccessibilitySwitch &shared();
    // Tests install their own; nullptr restores the desktop's.
    static void setShared(AccessibilitySwitch *accessibility);

Q_SIGNALS:
    void changed();
};

// at-spi2's bus launcher on a session bus.
class DesktopAccessibilitySwitch final : public AccessibilitySwitch
{
    Q_OBJECT
public:
    explicit DesktopAccessibilitySwitch(QDBusConnection session, QObject *parent = nullptr);

    State state() const override { return m_state; }
    bool switchOn() override;

private:
    void read();
    void setState(State state);
    Q_SLOT void propertiesChanged(const QDBusMessage &message);

    QDBusConnection m_session;
    State m_state = State::unknown;
    quint64 m_reads = 0; // generation of the latest read; older replies are dropped
};

// Tests: the state the test sets; switchOn() is counted and turns it on unless told otherwise.
class ScriptedAccessibilitySwitch final : public AccessibilitySwitch
{
    Q_OBJECT
public:
    using AccessibilitySwitch::AccessibilitySwitch;

    State state() const override { return m_state; }
    bool switchOn() override
    {
        ++switchOns;
        if (m_state == State::absent)
            return false;
        if (switchTakes)
            setState(State::on);
        return true;
    }
    void setState(State state)
    {
        if (state == m_state)
            return;
        m_state = state;
        Q_EMIT changed();
    }

    int switchOns = 0;
    bool switchTakes = true;

private:
    State m_state = State::off;
};
