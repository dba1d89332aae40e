#include "Controller/NotchController.h"
#include "Controller/ChatReadChecks.h"
#include "Controller/SharingTextMask.h"
#include "Controller/NotchTrayActions.h"
#include "Controller/NotificationTextReader.h"
#include "Tray/TrayDropDelegate.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Missed/MissedCardSource.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/ModifierKeys.h"
#include "Platform/MotionPreference.h"
#include "Platform/ScreenProvider.h"
#include "Messaging/TelegramReply.h"
#include "Messaging/VoicePlayer.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcController, "quillanthor.controller", QtWarningMsg)

namespace {

const QString aiConnectedPrefix = QStringLiteral("aiUsageEnabled.");
const QString aiAlertsOffPrefix = QStringLiteral("aiUsageAlertsOff.");

constexpr AITool allTools[] = {AITool::claude, AITool::codex};

QStringList toolNames(const std::set<AITool> &tools)
{
    QStringList names;
    for (AITool tool : tools)
        names << aiToolRawValue(tool);
    return names;
}

// Every source the controller needs must be there: a missing one is a wiring fault of the
// caller, found at once rather than at the first event.
void requireAll(const NotchControllerSources &s)
{
    const bool complete = s.watcher && s.logWatcher && s.mediaKeys && s.spotify && s.meetings && s.devices && s.tray
        && s.airdrop && s.banners && s.aiAsk && s.appReader && s.callWatcher && s.focus && s.whatsAppWeb
        && s.telegramWeb && s.modifierKeys && s.bulletin && s.energyGuard && s.meetingSoon && s.connection
        && s.macBattery && s.claudeUsage && s.codexUsage && s.phoneLink && s.pomodoro && s.workspace && s.haptics
        && s.browserTabs && s.sourceOpener && s.screens;
    if (!complete)
        qFatal("NotchController: a source is missing");
}

} // namespace

#define CONTROLLER_ASSIGN(field, value, signal)                                                                        \
    do {                                                                                                               \
        if (field == value)                                                                                            \
            return;                                                                                                    \
        field = value;                                                                                                 \
        Q_EMIT signal();                                                                                               \
    } while (false)

QString NotchController::rawValue(NotificationDuration duration)
{
    switch (duration) {
    case NotificationDuration::short_:
        return QStringLiteral("short");
    case NotificationDuration::normal:
        return QStringLiteral("normal");
    case NotificationDuration::long_:
        return QStringLiteral("long");
    }
    return {};
}

NotchController::NotificationDuration NotchController::durationFromStored(const std::optional<QString> &stored)
{
    if (stored == QStringLiteral("short"))
        return NotificationDuration::short_;
    if (stored == QStringLiteral("long"))
        return NotificationDuration::long_;
    return NotificationDuration::normal;
}

double NotchController::holdSeconds(NotificationDuration duration)
{
    switch (duration) {
    case NotificationDuration::short_:
        return 3.0;
    case NotificationDuration::normal:
        return 5.0;
    case NotificationDuration::long_:
        return 8.0;
    }
    return 5.0;
}

NotchController::NotchController(NotchControllerSources sources, Scheduler &scheduler, Defaults *defaults,
                                 QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_defaults(defaults ? *defaults : Defaults::shared()),
      m_sources(std::move(sources))
{
    requireAll(m_sources);
    m_motion = m_sources.motion ? m_sources.motion : &MotionPreference::shared();

    for (AITool tool : allTools) {
        if (m_defaults.platformBool(aiConnectedPrefix + aiToolRawValue(tool)))
            m_aiConnected.insert(tool);
        if (m_defaults.platformBool(aiAlertsOffPrefix + aiToolRawValue(tool)))
            m_aiAlertsOff.insert(tool);
    }
    m_menuBarUsage = MenuBarUsageChoice::saved(m_defaults);
    m_menuBarUsageBackground = MenuBarUsage::savedBackground(m_defaults);
    m_menuBarUsageStyle = MenuBarUsage::savedStyle(m_defaults);
    m_notchPullAction = NotchPull::savedAction(m_defaults);

    m_capsLockOn = m_sources.modifierKeys->capsLockOn();
    m_notificationDuration = durationFromStored(m_defaults.string(QStringLiteral("notificationDuration")));

    // The notch screen, else the first screen; with none attached yet the model starts with a
    // drawn notch and start() waits for a screen to appear.
    const QList<ScreenDescription> attached = m_sources.screens->screens();
    const QList<ScreenDescription> notched = NotchScreens::screensFor(ScreenTarget::mac, attached);
    if (!notched.isEmpty())
        m_screen = notched.first();
    else if (!attached.isEmpty())
        m_screen = attached.first();
    const NotchGeometry geometry = m_screen ? NotchScreens::measure(*m_screen) : NotchScreens::noScreenGeometry();
    if (!m_screen)
        qCInfo(lcController) << "no screen attached: the notch waits for one";

    m_model = std::make_unique<NotchModel>(geometry, std::move(m_sources.missed), m_scheduler);
    installCardServices();
    // The drag's taps and the join button's links go through the controller's services.
    m_model->setHaptics(m_sources.haptics.get());
    m_model->setWorkspace(m_sources.workspace.get());
    makeTrayWiring();
    // The missed views are loaded with their card only: they find the list and its actions here.
    MissedCardSource::shared().attach(m_model.get());
    m_textReader = NotificationTextReader::over(m_sources.appReader.get());
    // Whoever shows a tool's usage follows it from the first snapshot on.
    for (AIUsageFeed *usage : {m_sources.claudeUsage.get(), m_sources.codexUsage.get()})
        usage->onSnapshotChanged = [this] { Q_EMIT aiUsageSnapshotChanged(); };

    readSwitches();
}

void NotchController::installCardServices()
{
    CardServices &services = m_model->services;
    PomodoroTimer *pomodoro = m_sources.pomodoro.get();
    services.pomodoroState = [pomodoro] { return pomodoro->state(); };
    // The player is looked up at each call: the one the card views drive.
    services.voiceIsActive = [](const std::shared_ptr<MessageMedia> &media) {
        return VoicePlayer::shared().isActive(media.get());
    };
    services.stopVoiceIfActive = [](const std::shared_ptr<MessageMedia> &media) {
        VoicePlayer::shared().stopUnlessActive(media.get());
    };
    WebMessenger *telegram = m_sources.telegramWeb.get();
    services.attachTelegramReply = [telegram](NotchNotification card) {
        return attachTelegramReply(std::move(card), telegram);
    };
    // refreshScreenSharing belongs to the running meeting monitor: SharingTextMask installs it at
    // start and takes it away with itself.
}

NotchController::~NotchController()
{
    // The panels show the model: they go first.
    m_panels.reset();
    m_bannersReapply.cancel();
    detachFromSources();
}

void NotchController::readSwitches()
{
    auto read = [this](const char *key, bool defaultValue) {
        return m_defaults.boolSwitch(QString::fromLatin1(key), defaultValue);
    };
    m_realNotificationsEnabled = read("realNotificationsEnabled", true);
    m_systemHUDEnabled = read("systemHUDEnabled", true);
    m_unlockAnimationEnabled = read("unlockAnimationEnabled", true);
    m_lockScreenNotificationsEnabled = read("lockScreenNotifications", false);
    m_hideTextWhenLocked = read("hideTextWhenLocked", true);
    m_deviceBatteryAlertsEnabled = read("deviceBatteryAlerts", true);
    m_macBatteryPlugEnabled = read("macBatteryPlugAlert", true);
    m_macBatteryFullEnabled = read("macBatteryFullAlert", true);
    m_macBatteryLowEnabled = read("macBatteryLowAlert", true);
    m_connectionAlertsEnabled = read("connectionLostAlert", true);
    m_bluetoothDisconnectAlertsEnabled = read("bluetoothDisconnectAlert", true);
    m_phoneCableEnabled = read("phoneCableCard", true);
    m_hideSystemBanners = m_defaults.platformBool(QStringLiteral("hideSystemBanners"));
    m_musicHoverEnabled = read("musicHoverPlayer", true);
    m_aiLiveTabsEnabled = read("aiLiveTabs", true);
    m_trayDropEnabled = read("trayDropOnNotch", true);
}

void NotchController::writeBool(const QString &key, bool on)
{
    m_defaults.set(key, on);
}

void NotchController::setPanelHost(std::unique_ptr<NotchPanelHost> host)
{
    if (m_started)
        qCWarning(lcController) << "panel host installed after start: the panels start with the next screen change";
    m_panels = std::move(host);
}

AIUsageFeed &NotchController::usageFeed(AITool tool) const
{
    return tool == AITool::claude ? *m_sources.claudeUsage : *m_sources.codexUsage;
}

QStringList NotchController::aiConnectedNames() const
{
    return toolNames(m_aiConnected);
}

QStringList NotchController::aiAlertsOffNames() const
{
    return toolNames(m_aiAlertsOff);
}

// --- Plain setters --------------------------------------------------------------------------

void NotchController::storeRealNotificationsEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_realNotificationsEnabled, on, realNotificationsEnabledChanged);
}

void NotchController::storeHideSystemBanners(bool on)
{
    CONTROLLER_ASSIGN(m_hideSystemBanners, on, hideSystemBannersChanged);
}

void NotchController::storeSystemHUDEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_systemHUDEnabled, on, systemHUDEnabledChanged);
}

void NotchController::storeUnlockAnimationEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_unlockAnimationEnabled, on, unlockAnimationEnabledChanged);
}

void NotchController::storeDeviceBatteryAlertsEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_deviceBatteryAlertsEnabled, on, deviceBatteryAlertsEnabledChanged);
}

void NotchController::storeMacBatteryPlugEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_macBatteryPlugEnabled, on, macBatteryPlugEnabledChanged);
}

void NotchController::storeMacBatteryFullEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_macBatteryFullEnabled, on, macBatteryFullEnabledChanged);
}

void NotchController::storeMacBatteryLowEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_macBatteryLowEnabled, on, macBatteryLowEnabledChanged);
}

void NotchController::storeConnectionAlertsEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_connectionAlertsEnabled, on, connectionAlertsEnabledChanged);
}

void NotchController::storeBluetoothDisconnectAlertsEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_bluetoothDisconnectAlertsEnabled, on, bluetoothDisconnectAlertsEnabledChanged);
}

void NotchController::storePhoneCableEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_phoneCableEnabled, on, phoneCableEnabledChanged);
}

void NotchController::storeAIConnected(std::set<AITool> tools)
{
    CONTROLLER_ASSIGN(m_aiConnected, tools, aiConnectedChanged);
}

void NotchController::storeAIAlertsOff(std::set<AITool> tools)
{
    CONTROLLER_ASSIGN(m_aiAlertsOff, tools, aiAlertsOffChanged);
}

void NotchController::storeMenuBarUsage(std::optional<MenuBarUsageChoice> choice)
{
    CONTROLLER_ASSIGN(m_menuBarUsage, choice, menuBarUsageChanged);
}

void NotchController::storeMenuBarUsageBackground(MenuBarUsageBackground background)
{
    CONTROLLER_ASSIGN(m_menuBarUsageBackground, background, menuBarUsageBackgroundChanged);
}

void NotchController::storeMenuBarUsageStyle(MenuBarUsageStyle style)
{
    CONTROLLER_ASSIGN(m_menuBarUsageStyle, style, menuBarUsageStyleChanged);
}

void NotchController::storeNotchPullAction(NotchPullAction action)
{
    CONTROLLER_ASSIGN(m_notchPullAction, action, notchPullActionChanged);
}

void NotchController::storeMusicHoverEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_musicHoverEnabled, on, musicHoverEnabledChanged);
}

void NotchController::storeAILiveTabsEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_aiLiveTabsEnabled, on, aiLiveTabsEnabledChanged);
}

void NotchController::storeTrayDropEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_trayDropEnabled, on, trayDropEnabledChanged);
}

void NotchController::storeScreenTarget(ScreenTarget target)
{
    CONTROLLER_ASSIGN(m_screenTarget, target, screenTargetChanged);
}

void NotchController::storeNotificationScreens(NotificationScreens screens)
{
    CONTROLLER_ASSIGN(m_notificationScreens, screens, notificationScreensChanged);
}

void NotchController::storeLockScreenNotificationsEnabled(bool on)
{
    CONTROLLER_ASSIGN(m_lockScreenNotificationsEnabled, on, lockScreenNotificationsEnabledChanged);
}

void NotchController::storeHideTextWhenLocked(bool on)
{
    CONTROLLER_ASSIGN(m_hideTextWhenLocked, on, hideTextWhenLockedChanged);
}

void NotchController::storeNotificationDuration(NotificationDuration duration)
{
    CONTROLLER_ASSIGN(m_notificationDuration, duration, notificationDurationChanged);
}
