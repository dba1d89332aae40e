#include "Settings/SettingsHost.h"

#include "Notifications/NotificationApps.h"
#include "Settings/MenuBarUsage.h"
#include "Support/Defaults.h"

#include <algorithm>

namespace {

using Switch = SettingsHost::Switch;

// The controller's keys and the switches' values while absent.
struct DefaultsHostFlag
{
    Switch which;
    const char *key;
    bool fallback;
    void (SettingsHost::*changed)();
};

const QList<DefaultsHostFlag> &defaultsHostFlags()
{
    static const QList<DefaultsHostFlag> flags = {
        {Switch::musicHover, "musicHoverPlayer", true, &SettingsHost::musicHoverEnabledChanged},
        {Switch::aiLiveTabs, "aiLiveTabs", true, &SettingsHost::aiLiveTabsEnabledChanged},
        {Switch::unlockAnimation, "unlockAnimationEnabled", true, &SettingsHost::unlockAnimationEnabledChanged},
        {Switch::realNotifications, "realNotificationsEnabled", true, &SettingsHost::notificationsChanged},
        {Switch::meetingSoon, "meetingSoon", true, &SettingsHost::notificationsChanged},
        {Switch::missedNotifications, "missedNotificationsEnabled", true, &SettingsHost::notificationsChanged},
        {Switch::hideSystemBanners, "hideSystemBanners", false, &SettingsHost::notificationsChanged},
        {Switch::hideTextWhileSharing, "hideTextWhileSharing", true, &SettingsHost::notificationsChanged},
        {Switch::lockScreenNotifications, "lockScreenNotifications", false, &SettingsHost::notificationsChanged},
        {Switch::hideTextWhenLocked, "hideTextWhenLocked", true, &SettingsHost::notificationsChanged},
        {Switch::systemHUD, "systemHUDEnabled", true, &SettingsHost::hudChanged},
        {Switch::volumeRing, "volumeRingHUD", true, &SettingsHost::hudChanged},
        {Switch::deviceBatteryAlerts, "deviceBatteryAlerts", true, &SettingsHost::devicesChanged},
        {Switch::macBatteryPlug, "macBatteryPlugAlert", true, &SettingsHost::devicesChanged},
        {Switch::macBatteryFull, "macBatteryFullAlert", true, &SettingsHost::devicesChanged},
        {Switch::macBatteryLow, "macBatteryLowAlert", true, &SettingsHost::devicesChanged},
        {Switch::connectionAlerts, "connectionLostAlert", true, &SettingsHost::devicesChanged},
        {Switch::bluetoothDisconnectAlerts, "bluetoothDisconnectAlert", true, &SettingsHost::devicesChanged},
        {Switch::phoneCable, "phoneCableCard", true, &SettingsHost::devicesChanged},
        {Switch::fakeNotchAtRest, "fakeNotchAtRest", true, &SettingsHost::appearanceChanged},
        {Switch::trayDrop, "trayDropOnNotch", true, &SettingsHost::trayChanged},
    };
    return flags;
}

const DefaultsHostFlag &defaultsHostFlag(Switch which)
{
    const QList<DefaultsHostFlag> &flags = defaultsHostFlags();
    return *std::find_if(flags.begin(), flags.end(), [which](const DefaultsHostFlag &entry) {
        return entry.which == which;
    });
}

QString defaultsHostConnectedKey(AITool tool)
{
    return QStringLiteral("aiUsageEnabled.") + aiToolRawValue(tool);
}

QString defaultsHostAlertsOffKey(AITool tool)
{
    return QStringLiteral("aiUsageAlertsOff.") + aiToolRawValue(tool);
}

QString defaultsHostEnabledKey(const QString &service)
{
    return service + QStringLiteral("WebEnabled");
}

} // namespace

DefaultsSettingsHost::DefaultsSettingsHost(Defaults *defaults, QObject *parent)
    : SettingsHost(parent), m_defaults(defaults), m_apps(std::make_unique<NotificationApps>(defaults))
{
    messengers = {webMessengerService(QStringLiteral("whatsApp")), webMessengerService(QStringLiteral("telegram"))};
    for (SettingsWebMessengerState &state : messengers)
        state.enabledKey = flag(defaultsHostEnabledKey(state.service), false);
    connect(&this->defaults(), &Defaults::changed, this, &DefaultsSettingsHost::keyChanged);
}

DefaultsSettingsHost::~DefaultsSettingsHost() = default;

Defaults &DefaultsSettingsHost::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

bool DefaultsSettingsHost::flag(const QString &key, bool fallback) const
{
    return defaults().boolSwitch(key, fallback);
}

void DefaultsSettingsHost::keyChanged(const QString &key)
{
    if (key == QLatin1String("notchPullAction"))
        Q_EMIT notchPullActionChanged();
    else if (key == QLatin1String("notificationDuration"))
        Q_EMIT notificationsChanged();
    else if (key.startsWith(QLatin1String("aiUsage")))
        Q_EMIT aiToolsChanged();
    if (key.startsWith(QLatin1String("menuBarUsage")) || key.startsWith(QLatin1String("aiUsageEnabled.")))
        Q_EMIT appearanceChanged();
    for (const DefaultsHostFlag &entry : defaultsHostFlags())
        if (key == QLatin1String(entry.key))
            Q_EMIT(this->*entry.changed)();
}

void DefaultsSettingsHost::servicesChanged()
{
    Q_EMIT notificationsChanged();
    Q_EMIT hudChanged();
    Q_EMIT devicesChanged();
    Q_EMIT aiToolsChanged();
    Q_EMIT appearanceChanged();
    Q_EMIT webMessengersChanged();
}

QString DefaultsSettingsHost::notchPullAction() const
{
    const QString raw = defaults().string(QStringLiteral("notchPullAction")).value_or(QString());
    return pullActions().contains(raw) ? raw : QStringLiteral("fileTray");
}

void DefaultsSettingsHost::setNotchPullAction(const QString &action)
{
    if (pullActions().contains(action))
        defaults().set(QStringLiteral("notchPullAction"), action);
}

bool DefaultsSettingsHost::isOn(Switch which) const
{
    const DefaultsHostFlag &entry = defaultsHostFlag(which);
    return flag(QString::fromLatin1(entry.key), entry.fallback);
}

void DefaultsSettingsHost::setOn(Switch which, bool on)
{
    defaults().set(QString::fromLatin1(defaultsHostFlag(which).key), on);
}

QString DefaultsSettingsHost::notificationDuration() const
{
    const QString raw = defaults().string(QStringLiteral("notificationDuration")).value_or(QString());
    return raw == QLatin1String("short") || raw == QLatin1String("long") ? raw : QStringLiteral("normal");
}

void DefaultsSettingsHost::setNotificationDuration(const QString &duration)
{
    if (duration == QLatin1String("short") || duration == QLatin1String("normal") || duration == QLatin1String("long"))
        defaults().set(QStringLiteral("notificationDuration"), duration);
}

SettingsAIToolState DefaultsSettingsHost::aiToolState(AITool tool) const
{
    SettingsAIToolState state = monitors.value(tool);
    state.inConnectedSet = defaults().platformBool(defaultsHostConnectedKey(tool));
    state.alertsOn = !defaults().platformBool(defaultsHostAlertsOffKey(tool));
    return state;
}

void DefaultsSettingsHost::setAskEnabled(bool on)
{
    if (askOn == on)
        return;
    askOn = on;
    Q_EMIT aiToolsChanged();
}

void DefaultsSettingsHost::connectAITool(AITool tool)
{
    defaults().set(defaultsHostConnectedKey(tool), true);
}

void DefaultsSettingsHost::disconnectAITool(AITool tool)
{
    defaults().remove(defaultsHostConnectedKey(tool));
    // The controller drops a gauge choice of the tool it disconnects.
    const std::optional<MenuBarUsageChoice> choice = MenuBarUsageChoice::saved(defaults());
    if (choice && choice->tool == tool)
        defaults().remove(QStringLiteral("menuBarUsageChoice"));
}

void DefaultsSettingsHost::setAIAlerts(AITool tool, bool on)
{
    defaults().set(defaultsHostAlertsOffKey(tool), !on);
}

QString DefaultsSettingsHost::menuBarUsage() const
{
    const std::optional<MenuBarUsageChoice> choice = MenuBarUsageChoice::saved(defaults());
    return choice ? choice->key() : QString();
}

void DefaultsSettingsHost::setMenuBarUsage(const QString &key)
{
    const std::optional<MenuBarUsageChoice> choice =
        key.isEmpty() ? std::nullopt : MenuBarUsageChoice::fromKey(key);
    if (choice)
        defaults().set(QStringLiteral("menuBarUsageChoice"), choice->key());
    else
        defaults().remove(QStringLiteral("menuBarUsageChoice"));
}

QString DefaultsSettingsHost::menuBarUsageStyle() const
{
    return MenuBarUsage::rawValue(MenuBarUsage::savedStyle(defaults()));
}

void DefaultsSettingsHost::setMenuBarUsageStyle(const QString &style)
{
    defaults().set(QStringLiteral("menuBarUsageStyle"),
                   style == QLatin1String("ring") ? QStringLiteral("ring") : QStringLiteral("ticks"));
}

QString DefaultsSettingsHost::menuBarUsageBackground() const
{
    return MenuBarUsage::rawValue(MenuBarUsage::savedBackground(defaults()));
}

void DefaultsSettingsHost::setMenuBarUsageBackground(const QString &background)
{
    defaults().set(QStringLiteral("menuBarUsageBackground"),
                   background == QLatin1String("dark") ? QStringLiteral("dark") : QStringLiteral("translucent"));
}

SettingsWebMessengerState *DefaultsSettingsHost::messenger(const QString &service)
{
    for (SettingsWebMessengerState &state : messengers)
        if (state.service == service)
            return &state;
    return nullptr;
}

void DefaultsSettingsHost::connectMessenger(const QString &service)
{
    if (SettingsWebMessengerState *state = messenger(service)) {
        defaults().set(defaultsHostEnabledKey(service), true);
        state->enabledKey = true;
        state->status = WebMessengerRowRules::Status::loading;
        requests << QStringLiteral("start:") + service;
        Q_EMIT webMessengersChanged();
    }
}

void DefaultsSettingsHost::disconnectMessenger(const QString &service)
{
    if (SettingsWebMessengerState *state = messenger(service)) {
        defaults().set(defaultsHostEnabledKey(service), false);
        state->enabledKey = false;
        state->status = WebMessengerRowRules::Status::off;
        state->qrImage = {};
        state->pageShown = false;
        requests << QStringLiteral("disconnect:") + service;
        Q_EMIT webMessengersChanged();
    }
}

void DefaultsSettingsHost::showMessengerPage(const QString &service)
{
    if (SettingsWebMessengerState *state = messenger(service)) {
        state->pageShown = true;
        requests << QStringLiteral("showPage:") + service;
        Q_EMIT webMessengersChanged();
    }
}

void DefaultsSettingsHost::hideMessengerPage(const QString &service)
{
    SettingsWebMessengerState *state = messenger(service);
    if (!state || !state->pageShown)
        return;
    state->pageShown = false;
    requests << QStringLiteral("hidePage:") + service;
    Q_EMIT webMessengersChanged();
}

void DefaultsSettingsHost::retryMessenger(const QString &service)
{
    if (SettingsWebMessengerState *state = messenger(service)) {
        state->status = WebMessengerRowRules::Status::loading;
        requests << QStringLiteral("stop:") + service << QStringLiteral("start:") + service;
        Q_EMIT webMessengersChanged();
    }
}
