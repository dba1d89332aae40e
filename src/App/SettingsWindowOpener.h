#pragma once

#include "Settings/SettingsSection.h"

#include <QList>
#include <memory>
#include <optional>

class ControllerSettingsHost;
class NotchController;
class SettingsWindowController;

// How the application shell reaches the settings window: open it at a section, or build it
// without showing it (the launch does so 2 s in, so the first opening is quick).
//
// Contract: main thread; both may be called any number of times.
class SettingsWindowOpener
{
public:
    virtual ~SettingsWindowOpener() = default;
    virtual void show(std::optional<SettingsSection> section) = 0;
    virtual void ensureWindow() = 0;
};

// The real window, through the settings window controller, with the controller as its host.
class ControllerSettingsWindow final : public SettingsWindowOpener
{
public:
    explicit ControllerSettingsWindow(NotchController &controller, SettingsWindowController *window = nullptr);
    ~ControllerSettingsWindow() override;

    void show(std::optional<SettingsSection> section) override;
    void ensureWindow() override;
    ControllerSettingsHost &host() const { return *m_host; }

private:
    SettingsWindowController &window() const;

    std::unique_ptr<ControllerSettingsHost> m_host;
    SettingsWindowController *m_window;
};

// Tests: what was asked, in order.
class RecordingSettingsWindow final : public SettingsWindowOpener
{
public:
    void show(std::optional<SettingsSection> section) override { shown << section; }
    void ensureWindow() override { ++built; }

    QList<std::optional<SettingsSection>> shown;
    int built = 0;
};
