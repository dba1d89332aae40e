#include "App/SettingsWindowOpener.h"

#include "App/ControllerSettingsHost.h"
#include "Settings/SettingsWindowController.h"

ControllerSettingsWindow::ControllerSettingsWindow(NotchController &controller, SettingsWindowController *window)
    : m_host(std::make_unique<ControllerSettingsHost>(controller)), m_window(window)
{
}

ControllerSettingsWindow::~ControllerSettingsWindow() = default;

SettingsWindowController &ControllerSettingsWindow::window() const
{
    return m_window ? *m_window : SettingsWindowController::shared();
}

void ControllerSettingsWindow::show(std::optional<SettingsSection> section)
{
    window().show(m_host.get(), section);
}

void ControllerSettingsWindow::ensureWindow()
{
    window().ensureWindow(m_host.get());
}
