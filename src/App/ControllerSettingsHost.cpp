#include "App/ControllerSettingsHost.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "AI/Usage/AIUsageMonitor.h"
#include "Controller/NotchController.h"
#include "Media/MediaKeyInterceptor.h"
#include "Messaging/WebMessenger.h"
#include "Notifications/NotificationApps.h"
#include "Notifications/NotificationWatcher.h"
#include "Notifications/SystemBanners.h"
#include "Platform/PowerSources.h"
#include "Settings/PermissionProbes.h"
#include "Support/Defaults.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using Duration = NotchController::NotificationDuration;

const QString kMeetingSoonKey = QStringLiteral("meetingSoon");
const QString kMissedKey = QStringLiteral("missedNotificationsEnabled");
const QString kHideWhileSharingKey = QStringLiteral("hideTextWhileSharing");

WebMessenger *controllerHostMessenger(const NotchController *controller, const QString &service)
{
    if (!controller)
        return nullptr;
    const NotchControllerSources &sources = controller->sources();
    return service == QLatin1String("whatsApp")   ? sources.whatsAppWeb.get()
           : service == QLatin1String("telegram") ? sources.telegramWeb.get()
                                                  : nullptr;
}

WebMessengerRowRules::Status controllerHostRowStatus(WebMessenger::Status status)
{
    using Row = WebMessengerRowRules::Status;
    switch (status) {
    case WebMessenger::Status::off: return Row::off;
    case WebMessenger::Status::loading: return Row::loading;
    case WebMessenger::Status::needsLink: return Row::needsLink;
    case WebMessenger::Status::needsPassword: return Row::needsPassword;
    case WebMessenger::Status::ready: return Row::ready;
    case WebMessenger::Status::failed: return Row::failed;
    }
    return Row::off;
}

} // namespace

ControllerSettingsHost::ControllerSettingsHost(NotchController &controller, Defaults *defaults, QObject *parent,
                                               std::unique_ptr<PowerSources> power)
    : SettingsHost(parent),
      m_controller(&controller),
      m_defaults(defaults),
      m_apps(std::make_unique<NotificationApps>(defaults)),
      m_power(power ? std::move(power) : PowerSources::createDefault())
{
    relayControllerSignals(controller);
    relayServiceSignals();
    m_power->onChange = [self = QPointer<ControllerSettingsHost>(this)] {
        if (self)
            Q_EMIT self->devicesChanged();
    };
    m_power->start();
}

ControllerSettingsHost::~ControllerSettingsHost()
{
    if (!m_controller)
        return;
    const NotchControllerSources &sources = m_controller->sources();
    for (WebMessenger *messenger : {sources.whatsAppWeb.get(), sources.telegramWeb.get()})
        if (messenger)
            messenger->shownStateChanged = nullptr;
}

void ControllerSettingsHost::relayControllerSignals(NotchController &c)
{
    connect(&c, &NotchController::notchPullActionChanged, this, &SettingsHost::notchPullActionChanged);
    connect(&c, &NotchController::musicHoverEnabledChanged, this, &SettingsHost::musicHoverEnabledChanged);
    connect(&c, &NotchController::aiLiveTabsEnabledChanged, this, &SettingsHost::aiLiveTabsEnabledChanged);
    connect(&c, &NotchController::unlockAnimationEnabledChanged, this, &SettingsHost::unlockAnimationEnabledChanged);
    for (auto signal : {&NotchController::realNotificationsEnabledChanged, &NotchController::hideSystemBannersChanged,
                        &NotchController::lockScreenNotificationsEnabledChanged,
                        &NotchController::hideTextWhenLockedChanged, &NotchController::notificationDurationChanged})
        connect(&c, signal, this, &SettingsHost::notificationsChanged);
    connect(&c, &NotchController::systemHUDEnabledChanged, this, &SettingsHost::hudChanged);
    connect(c.model()->hud(), &NotchHUD::volumeRingChanged, this, &SettingsHost::hudChanged);
    connect(c.model(), &NotchModel::geometryChanged, this, &SettingsHost::hudChanged);
    for (auto signal : {&NotchController::deviceBatteryAlertsEnabledChanged,
                        &NotchController::macBatteryPlugEnabledChanged, &NotchController::macBatteryFullEnabledChanged,
                        &NotchController::macBatteryLowEnabledChanged, &NotchController::connectionAlertsEnabledChanged,
                        &NotchController::bluetoothDisconnectAlertsEnabledChanged,
                        &NotchController::phoneCableEnabledChanged})
        connect(&c, signal, this, &SettingsHost::devicesChanged);
    for (auto signal : {&NotchController::aiConnectedChanged, &NotchController::aiAlertsOffChanged})
        connect(&c, signal, this, &SettingsHost::aiToolsChanged);
    for (auto signal : {&NotchController::aiConnectedChanged, &NotchController::menuBarUsageChanged,
                        &NotchController::menuBarUsageStyleChanged, &NotchController::menuBarUsageBackgroundChanged})
        connect(&c, signal, this, &SettingsHost::appearanceChanged);
    connect(&c, &NotchController::trayDropEnabledChanged, this, &SettingsHost::trayChanged);
}

void ControllerSettingsHost::relayServiceSignals()
{
    connect(&defaults(), &Defaults::changed, this, [this](const QString &key) {
        if (key == kMeetingSoonKey || key == kMissedKey || key == kHideWhileSharingKey)
            Q_EMIT notificationsChanged();
        else if (key == QLatin1String("fakeNotchAtRest"))
            Q_EMIT appearanceChanged();
        else if (key.endsWith(QLatin1String("WebEnabled")))
            Q_EMIT webMessengersChanged();
    });
    const NotchControllerSources &sources = m_controller->sources();
    if (sources.watcher)
        connect(sources.watcher.get(), &NotificationWatcher::statusChanged, this, &SettingsHost::notificationsChanged);
    if (auto *banners = dynamic_cast<SystemBanners *>(sources.banners.get()))
        connect(banners, &SystemBanners::failureChanged, this, &SettingsHost::notificationsChanged);
    if (sources.aiAsk) {
        connect(sources.aiAsk.get(), &AIAskCenter::isEnabledChanged, this, &SettingsHost::aiToolsChanged);
        connect(sources.aiAsk.get(), &AIAskCenter::lastErrorChanged, this, &SettingsHost::aiToolsChanged);
    }
    for (AITool tool : aiToolAllCases()) {
        AIUsageMonitor &monitor = AIUsageMonitor::forTool(tool);
        for (auto signal : {&AIUsageMonitor::statusChanged, &AIUsageMonitor::cliFoundChanged,
                            &AIUsageMonitor::webLoggedInChanged, &AIUsageMonitor::statusLineChanged})
            connect(&monitor, signal, this, &SettingsHost::aiToolsChanged);
    }
    // The controller keeps statusChanged for itself; the rows follow their own hook.
    for (WebMessenger *messenger : {sources.whatsAppWeb.get(), sources.telegramWeb.get()})
        if (messenger)
            messenger->shownStateChanged = [self = QPointer<ControllerSettingsHost>(this)] {
                if (self)
                    Q_EMIT self->webMessengersChanged();
            };
}

Defaults &ControllerSettingsHost::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

// --- General --------------------------------------------------------------------------------

QString ControllerSettingsHost::notchPullAction() const
{
    return m_controller ? m_controller->notchPullActionName() : QStringLiteral("fileTray");
}

void ControllerSettingsHost::setNotchPullAction(const QString &action)
{
    if (!m_controller || !pullActions().contains(action))
        return;
    defaults().set(QStringLiteral("notchPullAction"), action);
    m_controller->storeNotchPullAction(NotchPull::savedAction(defaults()));
}

bool ControllerSettingsHost::isOn(Switch which) const
{
    const NotchController *c = m_controller;
    switch (which) {
    case Switch::musicHover: return c && c->musicHoverEnabled();
    case Switch::aiLiveTabs: return c && c->aiLiveTabsEnabled();
    case Switch::unlockAnimation: return c && c->unlockAnimationEnabled();
    case Switch::realNotifications: return c && c->realNotificationsEnabled();
    case Switch::meetingSoon: return defaults().boolSwitch(kMeetingSoonKey, true);
    case Switch::missedNotifications: return defaults().boolSwitch(kMissedKey, true);
    case Switch::hideSystemBanners: return c && c->hideSystemBanners();
    case Switch::hideTextWhileSharing: return defaults().boolSwitch(kHideWhileSharingKey, true);
    case Switch::lockScreenNotifications: return c && c->lockScreenNotificationsEnabled();
    case Switch::hideTextWhenLocked: return c && c->hideTextWhenLocked();
    case Switch::systemHUD: return c && c->systemHUDEnabled();
    case Switch::volumeRing: return c && c->model()->hud()->volumeRing();
    case Switch::deviceBatteryAlerts: return c && c->deviceBatteryAlertsEnabled();
    case Switch::macBatteryPlug: return c && c->macBatteryPlugEnabled();
    case Switch::macBatteryFull: return c && c->macBatteryFullEnabled();
    case Switch::macBatteryLow: return c && c->macBatteryLowEnabled();
    case Switch::connectionAlerts: return c && c->connectionAlertsEnabled();
    case Switch::bluetoothDisconnectAlerts: return c && c->bluetoothDisconnectAlertsEnabled();
    case Switch::phoneCable: return c && c->phoneCableEnabled();
    case Switch::fakeNotchAtRest: return defaults().boolSwitch(QStringLiteral("fakeNotchAtRest"), true);
    case Switch::trayDrop: return c && c->trayDropEnabled();
    }
    return false;
}

void ControllerSettingsHost::setOn(Switch which, bool on)
{
    switch (which) {
    case Switch::meetingSoon: return defaults().set(kMeetingSoonKey, on);
    case Switch::missedNotifications: return defaults().set(kMissedKey, on);
    case Switch::hideTextWhileSharing: return defaults().set(kHideWhileSharingKey, on);
    default: break;
    }
    NotchController *c = m_controller;
    if (!c)
        return;
    switch (which) {
    case Switch::musicHover: return c->setMusicHoverPlayer(on);
    case Switch::aiLiveTabs: return c->setAILiveTabs(on);
    case Switch::unlockAnimation: return c->setUnlockAnimationEnabled(on);
    case Switch::realNotifications: return c->setRealNotificationsEnabled(on);
    case Switch::hideSystemBanners: return c->setHideSystemBanners(on);
    case Switch::lockScreenNotifications: return c->setLockScreenNotifications(on);
    case Switch::hideTextWhenLocked: return c->setHideTextWhenLocked(on);
    case Switch::systemHUD: return c->setSystemHUDEnabled(on);
    case Switch::volumeRing: return c->setVolumeRingHUD(on);
    case Switch::deviceBatteryAlerts: return c->setDeviceBatteryAlerts(on);
    case Switch::macBatteryPlug: return c->setMacBatteryPlugAlert(on);
    case Switch::macBatteryFull: return c->setMacBatteryFullAlert(on);
    case Switch::macBatteryLow: return c->setMacBatteryLowAlert(on);
    case Switch::connectionAlerts: return c->setConnectionLostAlert(on);
    case Switch::bluetoothDisconnectAlerts: return c->setBluetoothDisconnectAlert(on);
    case Switch::phoneCable: return c->setPhoneCableCard(on);
    case Switch::fakeNotchAtRest: return c->setFakeNotchAtRest(on);
    case Switch::trayDrop: return c->setTrayDropOnNotch(on);
    default: return; // the keys above
    }
}

void ControllerSettingsHost::pollMeetings()
{
    if (onPollMeetings)
        onPollMeetings();
}

void ControllerSettingsHost::resetAllSettings()
{
    if (onResetAllSettings)
        onResetAllSettings();
}

void ControllerSettingsHost::diagnosticsReport()
{
    if (onDiagnosticsReport)
        onDiagnosticsReport();
    else if (m_controller)
        m_controller->diagnosticsReport();
}

// --- Notifications --------------------------------------------------------------------------

QString ControllerSettingsHost::notificationDuration() const
{
    return NotchController::rawValue(m_controller ? m_controller->notificationDuration() : Duration::normal);
}

void ControllerSettingsHost::setNotificationDuration(const QString &duration)
{
    if (m_controller)
        m_controller->setNotificationDuration(NotchController::durationFromStored(duration));
}

bool ControllerSettingsHost::needsFullDiskAccess() const
{
    const NotificationWatcher *watcher = m_controller ? m_controller->sources().watcher.get() : nullptr;
    return watcher && watcher->status().kind == NotificationWatcher::Status::Kind::needsFullDiskAccess;
}

QString ControllerSettingsHost::bannerFailure() const
{
    const auto *banners =
        m_controller ? dynamic_cast<const SystemBanners *>(m_controller->sources().banners.get()) : nullptr;
    return banners ? banners->failureText() : QString();
}

void ControllerSettingsHost::scheduleBannerReapply()
{
    if (m_controller)
        m_controller->scheduleBannerReapply();
}

void ControllerSettingsHost::openFullDiskAccessSettings()
{
    openPrivacySettings(QStringLiteral("Privacy_AllFiles"));
}

// --- HUD ------------------------------------------------------------------------------------

bool ControllerSettingsHost::mediaKeysActive() const
{
    const MediaKeyInterceptor *keys = m_controller ? m_controller->sources().mediaKeys.get() : nullptr;
    return keys && keys->isActive();
}

QSizeF ControllerSettingsHost::notchSize() const
{
    return m_controller ? m_controller->model()->geometry().notchSize : QSizeF();
}

void ControllerSettingsHost::openAccessibilitySettings()
{
    openPrivacySettings(QStringLiteral("Privacy_Accessibility"));
}

// --- Devices --------------------------------------------------------------------------------

bool ControllerSettingsHost::hasMacBattery() const
{
    const std::optional<QList<QVariantMap>> sources = m_power->snapshot();
    if (!sources)
        return false;
    for (const QVariantMap &source : *sources)
        if (source.value(QStringLiteral("Type")).toString() == QLatin1String("InternalBattery")
            && source.value(QStringLiteral("Is Present"), true).toBool())
            return true;
    return false;
}

// --- AI tools -------------------------------------------------------------------------------

SettingsAIToolState ControllerSettingsHost::aiToolState(AITool tool) const
{
    SettingsAIToolState state;
    if (!m_controller)
        return state;
    state.inConnectedSet = m_controller->aiConnected().count(tool) > 0;
    state.alertsOn = !m_controller->aiAlertsOffNames().contains(aiToolRawValue(tool));
    const AIUsageMonitor &monitor = AIUsageMonitor::forTool(tool);
    state.cliFound = monitor.cliFound();
    state.webLoggedIn = monitor.webLoggedIn();
    state.status = monitor.status();
    state.statusLine = monitor.statusLine();
    state.diagnostics = monitor.diagnosticsText();
    return state;
}

bool ControllerSettingsHost::askEnabled() const
{
    const AIAskCenter *ask = m_controller ? m_controller->sources().aiAsk.get() : nullptr;
    return ask && ask->isEnabled();
}

void ControllerSettingsHost::setAskEnabled(bool on)
{
    if (AIAskCenter *ask = m_controller ? m_controller->sources().aiAsk.get() : nullptr)
        ask->setEnabled(on);
}

QString ControllerSettingsHost::askLastError() const
{
    const AIAskCenter *ask = m_controller ? m_controller->sources().aiAsk.get() : nullptr;
    return ask ? ask->lastErrorText() : QString();
}

void ControllerSettingsHost::connectAITool(AITool tool)
{
    if (m_controller)
        m_controller->connectAITool(tool);
}

void ControllerSettingsHost::disconnectAITool(AITool tool)
{
    if (m_controller)
        m_controller->disconnectAITool(tool);
}

void ControllerSettingsHost::setAIAlerts(AITool tool, bool on)
{
    if (m_controller)
        m_controller->setAIAlerts(tool, on);
}

void ControllerSettingsHost::signInAITool(AITool tool)
{
    if (m_controller)
        m_controller->usageFeed(tool).showWebSignIn();
}

void ControllerSettingsHost::refreshAIUsage(AITool tool)
{
    if (m_controller)
        m_controller->refreshAIUsage(tool);
}

void ControllerSettingsHost::copyText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

// --- Appearance -----------------------------------------------------------------------------

QString ControllerSettingsHost::menuBarUsage() const
{
    return m_controller ? m_controller->menuBarUsageKey() : QString();
}

void ControllerSettingsHost::setMenuBarUsage(const QString &key)
{
    if (m_controller)
        m_controller->setMenuBarUsage(key.isEmpty() ? std::nullopt : MenuBarUsageChoice::fromKey(key));
}

QString ControllerSettingsHost::menuBarUsageStyle() const
{
    return m_controller ? m_controller->menuBarUsageStyleName() : QStringLiteral("ticks");
}

void ControllerSettingsHost::setMenuBarUsageStyle(const QString &style)
{
    if (m_controller)
        m_controller->setMenuBarUsageStyle(style == QLatin1String("ring") ? MenuBarUsageStyle::ring
                                                                          : MenuBarUsageStyle::ticks);
}

QString ControllerSettingsHost::menuBarUsageBackground() const
{
    return m_controller ? m_controller->menuBarUsageBackgroundName() : QStringLiteral("translucent");
}

void ControllerSettingsHost::setMenuBarUsageBackground(const QString &background)
{
    if (m_controller)
        m_controller->setMenuBarUsageBackground(background == QLatin1String("dark")
                                                    ? MenuBarUsageBackground::dark
                                                    : MenuBarUsageBackground::translucent);
}

// --- Web messengers -------------------------------------------------------------------------

// A session the build refused (no web engine) is a plain one that stays off, so its row offers
// "Collega…" and nothing more.
QList<SettingsWebMessengerState> ControllerSettingsHost::webMessengerStates() const
{
    QList<SettingsWebMessengerState> states;
    for (const QString &service : {QStringLiteral("whatsApp"), QStringLiteral("telegram")}) {
        SettingsWebMessengerState state = webMessengerService(service);
        if (const WebMessenger *messenger = controllerHostMessenger(m_controller, service)) {
            state.enabledKey = defaults().boolSwitch(messenger->enabledKey(), false);
            state.status = controllerHostRowStatus(messenger->status());
            if (state.status == WebMessengerRowRules::Status::failed)
                state.failure = messenger->failureText();
            state.pageShown = messenger->isPageShown();
            state.qrImage = messenger->qrImage();
        }
        states << state;
    }
    return states;
}

void ControllerSettingsHost::connectMessenger(const QString &service)
{
    if (WebMessenger *messenger = controllerHostMessenger(m_controller, service)) {
        defaults().set(messenger->enabledKey(), true);
        messenger->start();
    }
}

void ControllerSettingsHost::disconnectMessenger(const QString &service)
{
    if (WebMessenger *messenger = controllerHostMessenger(m_controller, service)) {
        // The session writes the key in the application's defaults; this host may have its own.
        defaults().set(messenger->enabledKey(), false);
        messenger->setEnabled();
    }
}

void ControllerSettingsHost::showMessengerPage(const QString &service)
{
    if (WebMessenger *messenger = controllerHostMessenger(m_controller, service))
        messenger->showPage();
}

void ControllerSettingsHost::hideMessengerPage(const QString &service)
{
    if (WebMessenger *messenger = controllerHostMessenger(m_controller, service))
        messenger->hidePage();
}

// A session with a page, even a failed one, ignores start: it is stopped first.
void ControllerSettingsHost::retryMessenger(const QString &service)
{
    if (WebMessenger *messenger = controllerHostMessenger(m_controller, service)) {
        messenger->stop();
        messenger->start();
    }
}
