#pragma once

#include "AI/Usage/AIUsageStatus.h"
#include "Records/AITool.h"
#include "Settings/WebMessengerRowRules.h"

#include <QMap>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Defaults;
class NotificationApps;

// What the AI tools pane reads of one tool: the controller's sets and its usage monitor.
struct SettingsAIToolState
{
    bool inConnectedSet = false;
    bool cliFound = false;
    bool webLoggedIn = false;
    AIUsageStatus status;
    QString statusLine;
    QString diagnostics;
    bool alertsOn = true;
};

// What the settings read of one web messenger session.
struct SettingsWebMessengerState
{
    QString service; // "whatsApp" or "telegram": the handle the actions take
    QString name;
    QString instructions;
    QStringList bundleIDs;
    WebMessengerRowRules::Status status = WebMessengerRowRules::Status::off;
    QString failure;         // `failed` only
    bool enabledKey = false; // the Bool under the service's enabled key
    bool pageShown = false;
    QImage qrImage;
};

// What the settings panes need of the notch controller and the application, without knowing
// them: the general pane's switches, the meeting watcher's poll, the reset and the diagnostics.
// The application adapts its controller to this; the panes bind to it only.
//
// Contract: main thread; each property signals only on a real change, including a change made
// elsewhere (the popover, a reset), so rows follow the stored settings.
class SettingsHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the settings host")

    // What pulling the notch down opens: "none", "fileTray" or "aiUsage".
    Q_PROPERTY(QString notchPullAction READ notchPullAction WRITE setNotchPullAction NOTIFY notchPullActionChanged)
    // The localised title of the current pull action (an unknown value reads as the tray's).
    Q_PROPERTY(QString notchPullTitle READ notchPullTitle NOTIFY notchPullActionChanged)
    Q_PROPERTY(bool musicHoverEnabled READ musicHoverEnabled WRITE setMusicHoverEnabled NOTIFY musicHoverEnabledChanged)
    Q_PROPERTY(bool aiLiveTabsEnabled READ aiLiveTabsEnabled WRITE setAiLiveTabsEnabled NOTIFY aiLiveTabsEnabledChanged)
    Q_PROPERTY(bool unlockAnimationEnabled READ unlockAnimationEnabled WRITE setUnlockAnimationEnabled NOTIFY
                   unlockAnimationEnabledChanged)

    // --- Notifications pane (notificationsChanged) ---
    Q_PROPERTY(bool realNotificationsEnabled READ realNotificationsEnabled WRITE setRealNotificationsEnabled NOTIFY
                   notificationsChanged)
    // "short", "normal" or "long".
    Q_PROPERTY(QString notificationDuration READ notificationDuration WRITE setNotificationDuration NOTIFY
                   notificationsChanged)
    // The meeting-soon card ("meetingSoon").
    Q_PROPERTY(bool meetingSoonEnabled READ meetingSoonEnabled WRITE setMeetingSoonEnabled NOTIFY notificationsChanged)
    // The missed-notifications pill, as stored (the pane shows it off while the master is off).
    Q_PROPERTY(bool missedNotificationsEnabled READ missedNotificationsEnabled WRITE setMissedNotificationsEnabled
                   NOTIFY notificationsChanged)
    Q_PROPERTY(bool hideSystemBanners READ hideSystemBanners WRITE setHideSystemBanners NOTIFY notificationsChanged)
    Q_PROPERTY(bool hideTextWhileSharing READ hideTextWhileSharing WRITE setHideTextWhileSharing NOTIFY
                   notificationsChanged)
    Q_PROPERTY(bool lockScreenNotificationsEnabled READ lockScreenNotificationsEnabled WRITE
                   setLockScreenNotificationsEnabled NOTIFY notificationsChanged)
    Q_PROPERTY(bool hideTextWhenLocked READ hideTextWhenLocked WRITE setHideTextWhenLocked NOTIFY notificationsChanged)
    // The notification database can't be read for lack of access.
    Q_PROPERTY(bool needsFullDiskAccess READ needsFullDiskAccess NOTIFY notificationsChanged)
    // The banner switch's last failure, "" when it worked.
    Q_PROPERTY(QString bannerFailure READ bannerFailure NOTIFY notificationsChanged)
    // The known notification senders and the user's exclusions; never null, never replaced.
    Q_PROPERTY(NotificationApps *notificationApps READ notificationApps CONSTANT)
    // Bundle identifiers of the web messengers that are not ready, whose applications the list leaves out.
    Q_PROPERTY(QStringList hiddenAppBundleIDs READ hiddenAppBundleIDs NOTIFY webMessengersChanged)

    // --- HUD pane (hudChanged) ---
    Q_PROPERTY(bool systemHUDEnabled READ systemHUDEnabled WRITE setSystemHUDEnabled NOTIFY hudChanged)
    // The media-key interception runs.
    Q_PROPERTY(bool mediaKeysActive READ mediaKeysActive NOTIFY hudChanged)
    Q_PROPERTY(bool volumeRing READ volumeRing WRITE setVolumeRing NOTIFY hudChanged)
    // The notch's width and height in points.
    Q_PROPERTY(QSizeF notchSize READ notchSize NOTIFY hudChanged)

    // --- Devices pane (devicesChanged) ---
    Q_PROPERTY(bool deviceBatteryAlertsEnabled READ deviceBatteryAlertsEnabled WRITE setDeviceBatteryAlertsEnabled
                   NOTIFY devicesChanged)
    Q_PROPERTY(
        bool macBatteryPlugEnabled READ macBatteryPlugEnabled WRITE setMacBatteryPlugEnabled NOTIFY devicesChanged)
    Q_PROPERTY(
        bool macBatteryFullEnabled READ macBatteryFullEnabled WRITE setMacBatteryFullEnabled NOTIFY devicesChanged)
    Q_PROPERTY(bool macBatteryLowEnabled READ macBatteryLowEnabled WRITE setMacBatteryLowEnabled NOTIFY devicesChanged)
    Q_PROPERTY(bool connectionAlertsEnabled READ connectionAlertsEnabled WRITE setConnectionAlertsEnabled NOTIFY
                   devicesChanged)
    Q_PROPERTY(bool bluetoothDisconnectAlertsEnabled READ bluetoothDisconnectAlertsEnabled WRITE
                   setBluetoothDisconnectAlertsEnabled NOTIFY devicesChanged)
    Q_PROPERTY(bool phoneCableEnabled READ phoneCableEnabled WRITE setPhoneCableEnabled NOTIFY devicesChanged)
    // The computer has an internal battery.
    Q_PROPERTY(bool hasMacBattery READ hasMacBattery NOTIFY devicesChanged)

    // --- AI tools (aiToolsChanged) ---
    // Raw values of the connected tools.
    Q_PROPERTY(QStringList aiConnected READ aiConnectedNames NOTIFY aiToolsChanged)
    Q_PROPERTY(bool askEnabled READ askEnabled WRITE setAskEnabled NOTIFY aiToolsChanged)

    // --- Appearance (appearanceChanged) ---
    // The gauge's choice key ("claude.session", …), "" for none.
    Q_PROPERTY(QString menuBarUsage READ menuBarUsage WRITE setMenuBarUsage NOTIFY appearanceChanged)
    Q_PROPERTY(QString menuBarUsageStyle READ menuBarUsageStyle WRITE setMenuBarUsageStyle NOTIFY appearanceChanged)
    Q_PROPERTY(QString menuBarUsageBackground READ menuBarUsageBackground WRITE setMenuBarUsageBackground NOTIFY
                   appearanceChanged)
    // Derived texts of the menu-bar group.
    Q_PROPERTY(QString menuBarUsageTitle READ menuBarUsageTitle NOTIFY appearanceChanged)
    Q_PROPERTY(QString menuBarStyleTitle READ menuBarStyleTitle NOTIFY appearanceChanged)
    Q_PROPERTY(QString menuBarBackgroundTitle READ menuBarBackgroundTitle NOTIFY appearanceChanged)
    // The connect hint's text, "" while it is not shown.
    Q_PROPERTY(QString menuBarHint READ menuBarHint NOTIFY appearanceChanged)
    // "fakeNotchAtRest" as stored (on while absent).
    Q_PROPERTY(bool fakeNotchAtRest READ fakeNotchAtRest NOTIFY appearanceChanged)

    // --- Tray (trayChanged) ---
    Q_PROPERTY(bool trayDropEnabled READ trayDropEnabled WRITE setTrayDropEnabled NOTIFY trayChanged)

    // --- Web messengers (webMessengersChanged) ---
    // One map per service: service, name, instructions, status, badgeText, badgeLevel, buttonTitle,
    // connectProminent, qrBlock, qrImage, passwordHint, pageButton, failureHint.
    Q_PROPERTY(QVariantList webMessengers READ webMessengers NOTIFY webMessengersChanged)

public:
    using QObject::QObject;

    // The panes' on/off switches. Each host keeps them its own way (isOn, setOn); the properties
    // below read and write them by name.
    enum class Switch {
        musicHover,
        aiLiveTabs,
        unlockAnimation,
        realNotifications,
        meetingSoon,
        missedNotifications,
        hideSystemBanners,
        hideTextWhileSharing,
        lockScreenNotifications,
        hideTextWhenLocked,
        systemHUD,
        volumeRing,
        deviceBatteryAlerts,
        macBatteryPlug,
        macBatteryFull,
        macBatteryLow,
        connectionAlerts,
        bluetoothDisconnectAlerts,
        phoneCable,
        fakeNotchAtRest,
        trayDrop,
    };
    virtual bool isOn(Switch which) const = 0;
    virtual void setOn(Switch which, bool on) = 0;

    virtual QString notchPullAction() const = 0;
    virtual void setNotchPullAction(const QString &action) = 0;
    bool musicHoverEnabled() const { return isOn(Switch::musicHover); }
    void setMusicHoverEnabled(bool on) { setOn(Switch::musicHover, on); }
    bool aiLiveTabsEnabled() const { return isOn(Switch::aiLiveTabs); }
    void setAiLiveTabsEnabled(bool on) { setOn(Switch::aiLiveTabs, on); }
    bool unlockAnimationEnabled() const { return isOn(Switch::unlockAnimation); }
    void setUnlockAnimationEnabled(bool on) { setOn(Switch::unlockAnimation, on); }

    // One tick of the meeting watcher now, so a changed "meetingControls" takes effect at once.
    Q_INVOKABLE virtual void pollMeetings() = 0;
    // Asks to reset every setting (the application confirms and relaunches).
    Q_INVOKABLE virtual void resetAllSettings() = 0;
    // Puts the diagnostics report on the clipboard.
    Q_INVOKABLE virtual void diagnosticsReport() = 0;

    QString notchPullTitle() const { return pullActionTitle(notchPullAction()); }

    // Notifications pane.
    bool realNotificationsEnabled() const { return isOn(Switch::realNotifications); }
    void setRealNotificationsEnabled(bool on) { setOn(Switch::realNotifications, on); }
    virtual QString notificationDuration() const = 0;
    virtual void setNotificationDuration(const QString &duration) = 0;
    bool meetingSoonEnabled() const { return isOn(Switch::meetingSoon); }
    void setMeetingSoonEnabled(bool on) { setOn(Switch::meetingSoon, on); }
    bool missedNotificationsEnabled() const { return isOn(Switch::missedNotifications); }
    void setMissedNotificationsEnabled(bool on) { setOn(Switch::missedNotifications, on); }
    bool hideSystemBanners() const { return isOn(Switch::hideSystemBanners); }
    void setHideSystemBanners(bool on) { setOn(Switch::hideSystemBanners, on); }
    bool hideTextWhileSharing() const { return isOn(Switch::hideTextWhileSharing); }
    void setHideTextWhileSharing(bool on) { setOn(Switch::hideTextWhileSharing, on); }
    bool lockScreenNotificationsEnabled() const { return isOn(Switch::lockScreenNotifications); }
    void setLockScreenNotificationsEnabled(bool on) { setOn(Switch::lockScreenNotifications, on); }
    bool hideTextWhenLocked() const { return isOn(Switch::hideTextWhenLocked); }
    void setHideTextWhenLocked(bool on) { setOn(Switch::hideTextWhenLocked, on); }
    virtual bool needsFullDiskAccess() const = 0;
    virtual QString bannerFailure() const = 0;
    virtual NotificationApps *notificationApps() const = 0;
    // Re-applies the banner style 1.2 s after the last call.
    Q_INVOKABLE virtual void scheduleBannerReapply() = 0;
    Q_INVOKABLE virtual void openFullDiskAccessSettings() = 0;
    // An application's switch: store it, then re-apply the banners.
    Q_INVOKABLE void setAppShown(const QString &bundleID, bool on);
    QStringList hiddenAppBundleIDs() const;
    // Reads the application list when it is still empty (the AI tools pane looks for the tools'
    // desktop applications in it).
    Q_INVOKABLE void loadAppsIfEmpty();

    // HUD pane.
    bool systemHUDEnabled() const { return isOn(Switch::systemHUD); }
    void setSystemHUDEnabled(bool on) { setOn(Switch::systemHUD, on); }
    virtual bool mediaKeysActive() const = 0;
    bool volumeRing() const { return isOn(Switch::volumeRing); }
    void setVolumeRing(bool on) { setOn(Switch::volumeRing, on); }
    virtual QSizeF notchSize() const = 0;
    Q_INVOKABLE virtual void openAccessibilitySettings() = 0;

    // Devices pane.
    bool deviceBatteryAlertsEnabled() const { return isOn(Switch::deviceBatteryAlerts); }
    void setDeviceBatteryAlertsEnabled(bool on) { setOn(Switch::deviceBatteryAlerts, on); }
    bool macBatteryPlugEnabled() const { return isOn(Switch::macBatteryPlug); }
    void setMacBatteryPlugEnabled(bool on) { setOn(Switch::macBatteryPlug, on); }
    bool macBatteryFullEnabled() const { return isOn(Switch::macBatteryFull); }
    void setMacBatteryFullEnabled(bool on) { setOn(Switch::macBatteryFull, on); }
    bool macBatteryLowEnabled() const { return isOn(Switch::macBatteryLow); }
    void setMacBatteryLowEnabled(bool on) { setOn(Switch::macBatteryLow, on); }
    bool connectionAlertsEnabled() const { return isOn(Switch::connectionAlerts); }
    void setConnectionAlertsEnabled(bool on) { setOn(Switch::connectionAlerts, on); }
    bool bluetoothDisconnectAlertsEnabled() const { return isOn(Switch::bluetoothDisconnectAlerts); }
    void setBluetoothDisconnectAlertsEnabled(bool on) { setOn(Switch::bluetoothDisconnectAlerts, on); }
    bool phoneCableEnabled() const { return isOn(Switch::phoneCable); }
    void setPhoneCableEnabled(bool on) { setOn(Switch::phoneCable, on); }
    virtual bool hasMacBattery() const = 0;

    // AI tools.
    virtual SettingsAIToolState aiToolState(AITool tool) const = 0;
    virtual bool askEnabled() const = 0;
    virtual void setAskEnabled(bool on) = 0;
    virtual QString askLastError() const = 0;
    virtual void connectAITool(AITool tool) = 0;
    virtual void disconnectAITool(AITool tool) = 0;
    virtual void setAIAlerts(AITool tool, bool on) = 0;
    virtual void signInAITool(AITool tool) = 0;
    virtual void refreshAIUsage(AITool tool) = 0;
    // Puts text on the clipboard.
    virtual void copyText(const QString &text) = 0;
    QStringList aiConnectedNames() const;
    // One tool's card as the pane draws it (see SettingsHostPanes.cpp for the keys).
    Q_INVOKABLE QVariantMap aiToolCard(const QString &tool) const;
    // The card's actions by the tool's raw value ("claude", "codex").
    Q_INVOKABLE void connectTool(const QString &tool);
    Q_INVOKABLE void disconnectTool(const QString &tool);
    Q_INVOKABLE void setToolAlerts(const QString &tool, bool on);
    // The failure hint's main button: sign in, or retry when signed in on the web.
    Q_INVOKABLE void aiFailureAction(const QString &tool);
    Q_INVOKABLE void copyAIDiagnostics(const QString &tool);
    // The tool's diagnostics as copied: the monitor's text, the version and the system.
    QString aiDiagnosticsText(AITool tool) const;

    // Appearance.
    virtual QString menuBarUsage() const = 0;
    virtual void setMenuBarUsage(const QString &key) = 0;
    virtual QString menuBarUsageStyle() const = 0;
    virtual void setMenuBarUsageStyle(const QString &style) = 0;
    virtual QString menuBarUsageBackground() const = 0;
    virtual void setMenuBarUsageBackground(const QString &background) = 0;
    bool fakeNotchAtRest() const { return isOn(Switch::fakeNotchAtRest); }
    Q_INVOKABLE void setFakeNotchAtRest(bool on) { setOn(Switch::fakeNotchAtRest, on); }
    QString menuBarUsageTitle() const;
    QString menuBarStyleTitle() const;
    QString menuBarBackgroundTitle() const;
    QString menuBarHint() const;
    // Connects the chosen gauge's tool (the hint's button).
    Q_INVOKABLE void connectMenuBarTool();
    Q_INVOKABLE static QVariantList menuBarUsageOptions();
    Q_INVOKABLE static QVariantList menuBarStyleOptions();
    Q_INVOKABLE static QVariantList menuBarBackgroundOptions();

    // Tray.
    bool trayDropEnabled() const { return isOn(Switch::trayDrop); }
    void setTrayDropEnabled(bool on) { setOn(Switch::trayDrop, on); }

    // Web messengers.
    virtual QList<SettingsWebMessengerState> webMessengerStates() const = 0;
    // "Collega…": the enabled key to true, then the session starts.
    Q_INVOKABLE virtual void connectMessenger(const QString &service) = 0;
    // "Scollega": the key to false, the session stops and its website data goes.
    Q_INVOKABLE virtual void disconnectMessenger(const QString &service) = 0;
    Q_INVOKABLE virtual void showMessengerPage(const QString &service) = 0;
    // Hides a shown page; nothing when its window is gone.
    virtual void hideMessengerPage(const QString &service) = 0;
    // "Riprova": stop, then start.
    Q_INVOKABLE virtual void retryMessenger(const QString &service) = 0;
    Q_INVOKABLE void toggleMessengerPage(const QString &service);
    // A service's fixed part ("whatsApp" or "telegram"): name, instructions, bundle identifiers; off.
    static SettingsWebMessengerState webMessengerService(const QString &service);
    QVariantList webMessengers() const;

    // The three pull actions in menu order, and their localised titles.
    static QStringList pullActions();
    static QString pullActionTitle(const QString &action);

Q_SIGNALS:
    void notchPullActionChanged();
    void musicHoverEnabledChanged();
    void aiLiveTabsEnabledChanged();
    void unlockAnimationEnabledChanged();
    void notificationsChanged();
    void hudChanged();
    void devicesChanged();
    void aiToolsChanged();
    void appearanceChanged();
    void trayChanged();
    void webMessengersChanged();
};

// A host over the user defaults, with the controller's keys and defaults. It stands in for the
// controller where there is none (renders, tests): every switch reads and writes its key; what
// services report (the database's access, the banner failure, the interception, the monitors,
// the messengers) are plain fields a test or a render sets before calling servicesChanged();
// requests to the application are recorded in `requests`.
class DefaultsSettingsHost final : public SettingsHost
{
    Q_OBJECT
public:
    explicit DefaultsSettingsHost(Defaults *defaults = nullptr, QObject *parent = nullptr);
    ~DefaultsSettingsHost() override;

    QString notchPullAction() const override;
    void setNotchPullAction(const QString &action) override;
    bool isOn(Switch which) const override;
    void setOn(Switch which, bool on) override;

    void pollMeetings() override { requests << QStringLiteral("pollMeetings"); }
    void resetAllSettings() override { requests << QStringLiteral("resetAllSettings"); }
    void diagnosticsReport() override { requests << QStringLiteral("diagnosticsReport"); }

    QString notificationDuration() const override;
    void setNotificationDuration(const QString &duration) override;
    bool needsFullDiskAccess() const override { return fullDiskAccessMissing; }
    QString bannerFailure() const override { return bannerFailureText; }
    NotificationApps *notificationApps() const override { return m_apps.get(); }
    void scheduleBannerReapply() override { requests << QStringLiteral("scheduleBannerReapply"); }
    void openFullDiskAccessSettings() override { requests << QStringLiteral("openFullDiskAccessSettings"); }

    bool mediaKeysActive() const override { return mediaKeysRunning; }
    QSizeF notchSize() const override { return notch; }
    void openAccessibilitySettings() override { requests << QStringLiteral("openAccessibilitySettings"); }

    bool hasMacBattery() const override { return macBattery; }

    SettingsAIToolState aiToolState(AITool tool) const override;
    bool askEnabled() const override { return askOn; }
    void setAskEnabled(bool on) override;
    QString askLastError() const override { return askError; }
    void connectAITool(AITool tool) override;
    void disconnectAITool(AITool tool) override;
    void setAIAlerts(AITool tool, bool on) override;
    void signInAITool(AITool tool) override { requests << QStringLiteral("signIn:") + aiToolRawValue(tool); }
    void refreshAIUsage(AITool tool) override { requests << QStringLiteral("refresh:") + aiToolRawValue(tool); }
    void copyText(const QString &text) override { copied = text; }

    QString menuBarUsage() const override;
    void setMenuBarUsage(const QString &key) override;
    QString menuBarUsageStyle() const override;
    void setMenuBarUsageStyle(const QString &style) override;
    QString menuBarUsageBackground() const override;
    void setMenuBarUsageBackground(const QString &background) override;

    QList<SettingsWebMessengerState> webMessengerStates() const override { return messengers; }
    void connectMessenger(const QString &service) override;
    void disconnectMessenger(const QString &service) override;
    void showMessengerPage(const QString &service) override;
    void hideMessengerPage(const QString &service) override;
    void retryMessenger(const QString &service) override;

    // Tells the views that the fields below changed.
    void servicesChanged();

    QStringList requests;
    bool fullDiskAccessMissing = false;
    QString bannerFailureText;
    bool mediaKeysRunning = true;
    QSizeF notch{185, 32};
    bool macBattery = true;
    // Per tool: its monitor (the connected set and the alerts come from the defaults).
    QMap<AITool, SettingsAIToolState> monitors;
    bool askOn = false;
    QString askError;
    QString copied;
    // Both services, off, until a test sets them.
    QList<SettingsWebMessengerState> messengers;

private:
    Defaults &defaults() const;
    void keyChanged(const QString &key);
    bool flag(const QString &key, bool fallback) const;
    SettingsWebMessengerState *messenger(const QString &service);

    Defaults *m_defaults;
    std::unique_ptr<NotificationApps> m_apps;
};
