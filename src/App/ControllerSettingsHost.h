#pragma once

#include "Settings/SettingsHost.h"

#include <QPointer>
#include <functional>

class Defaults;
class NotchController;

// The settings panes' host over the notch controller: its switches through its persisting
// setters, so a change from a pane takes effect at once; the meeting poll, the reset and the
// diagnostics through hooks the application provides (each does nothing while unset).
class ControllerSettingsHost final : public SettingsHost
{
    Q_OBJECT
public:
    ControllerSettingsHost(NotchController &controller, Defaults *defaults = nullptr, QObject *parent = nullptr);

    QString notchPullAction() const override;
    void setNotchPullAction(const QString &action) override;
    bool musicHoverEnabled() const override;
    void setMusicHoverEnabled(bool on) override;
    bool aiLiveTabsEnabled() const override;
    void setAiLiveTabsEnabled(bool on) override;
    bool unlockAnimationEnabled() const override;
    void setUnlockAnimationEnabled(bool on) override;

    void pollMeetings() override;
    void resetAllSettings() override;
    void diagnosticsReport() override;

    std::function<void()> onPollMeetings;
    std::function<void()> onResetAllSettings;
    std::function<void()> onDiagnosticsReport;

private:
    Defaults &defaults() const;

    QPointer<NotchController> m_controller;
    Defaults *m_defaults;
};
