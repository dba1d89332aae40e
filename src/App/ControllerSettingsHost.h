#pragma once

#include "Platform/PowerSources.h"
#include "Settings/SettingsHost.h"

#include <QPointer>
#include <functional>
#include <memory>

class Defaults;
class NotchController;
class NotificationApps;


// The settings panes' host over the notch controller: its switches through its persisting
// setters, so a change from a pane takes effect at once; its sources for what they report (the
// database's access, the banner switch, the key interception, the ask centre, the messengers)
// and the tools' usage monitors; the meeting poll, the reset and the diagnostics through hooks
// the application provides (each does nothing while unset).
//
// The meeting-soon card, the missed pill and hiding text while sharing are the user-defaults
// keys their owners read ("meetingSoon", "missedNotificationsEnabled", "hideTextWhileSharing").
// The internal battery comes from the power sources (UPower unless given).
class ControllerSettingsHost final : public SettingsHost
{
    Q_OBJECT
public:
    ControllerSettingsHost(NotchController &controller, Defaults *defaults = nullptr, QObject *parent = nullptr,
                           std::unique_ptr<PowerSources> power = nullptr);
    ~ControllerSettingsHost() override;

    QString notchPullAction() const override;
    void setNotchPullAction(const QString &action) override;
    bool isOn(Switch which) const override;
    void setOn(Switch which, bool on) override;

    void pollMeetings() override;
    void resetAllSettings() override;
    void diagnosticsReport() override;

    QString notificationDuration() const override;
    void setNotificationDuration(const QString &duration) override;
    bool needsFullDiskAccess() const override;
    QString bannerFailure() const override;
    NotificationApps *notificationApps() const override { return m_apps.get(); }
    void scheduleBannerReapply() override;
    void openFullDiskAccessSettings() override;

    bool mediaKeysActive() const override;
    QSizeF notchSize() const override;
    void openAccessibilitySettings() override;

    bool hasMacBattery() const override;

    SettingsAIToolState aiToolState(AITool tool) const override;
    bool askEnabled() const override;
    void setAskEnabled(bool on) override;
    QString askLastError() const override;
    void connectAITool(AITool tool) override;
    void disconnectAITool(AITool tool) override;
    void setAIAlerts(AITool tool, bool on) override;
    void signInAITool(AITool tool) override;
    void refreshAIUsage(AITool tool) override;
    void copyText(const QString &text) override;

    QString menuBarUsage() const override;
    void setMenuBarUsage(const QString &key) override;
    QString menuBarUsageStyle() const override;
    void setMenuBarUsageStyle(const QString &style) override;
    QString menuBarUsageBackground() const override;
    void setMenuBarUsageBackground(const QString &background) override;

    QList<SettingsWebMessengerState> webMessengerStates() const override;
    void connectMessenger(const QString &service) override;
    void disconnectMessenger(const QString &service) override;
    void showMessengerPage(const QString &service) override;
    void hideMessengerPage(const QString &service) override;
    void retryMessenger(const QString &service) override;

    std::function<void()> onPollMeetings;
    std::function<void()> onResetAllSettings;
    std::function<void()> onDiagnosticsReport;

private:
    Defaults &defaults() const;
    void relayControllerSignals(NotchController &controller);
    void relayServiceSignals();

    QPointer<NotchController> m_controller;
    Defaults *m_defaults;
    std::unique_ptr<NotificationApps> m_apps;
    std::unique_ptr<PowerSources> m_power;
};
