#include "Notch/Controller/NotchControllerSources.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Devices/ConnectionMonitor.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/EnergyGuard.h"
#include "Devices/MacBatteryMonitor.h"
#include "Devices/PhoneLink.h"
#include "Media/BrowserTabLocator.h"
#include "Media/FocusWatcher.h"
#include "Media/MediaKeyInterceptor.h"
#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Meetings/MeetingSoonWatcher.h"
#include "Messaging/CallWatcher.h"
#include "Messaging/WebMessenger.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/BannerSwitch.h"
#include "Notifications/MessageBaselines.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationSourceOpener.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/BulletinSignal.h"
#include "Platform/HapticFeedback.h"
#include "Platform/ModifierKeys.h"
#include "Platform/ScreenProvider.h"
#include "Platform/Workspace.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"

NotchControllerSources::NotchControllerSources() = default;
NotchControllerSources::NotchControllerSources(NotchControllerSources &&) noexcept = default;
NotchControllerSources &NotchControllerSources::operator=(NotchControllerSources &&) noexcept = default;
NotchControllerSources::~NotchControllerSources() = default;

NotchControllerSources NotchControllerSources::createDefault(Scheduler &scheduler)
{
    NotchControllerSources sources;
    sources.watcher = std::make_unique<NotificationWatcher>(scheduler);
    sources.logWatcher = std::make_unique<NotificationLogWatcher>(scheduler);
    sources.mediaKeys = MediaKeyInterceptor::create();
    sources.spotify = SpotifyController::create();
    sources.meetings = MeetingMonitor::create();
    sources.devices = DeviceMonitor::create();
    sources.tray = FileTray::create();
    sources.airdrop = AirDropSender::create();
    sources.banners = BannerSwitch::create();
    sources.aiAsk = std::make_unique<AIAskCenter>(scheduler);
    sources.appReader = MessageBaselines::create();
    sources.callWatcher = CallWatcher::create();
    sources.focus = FocusWatcher::create();

    sources.whatsAppWeb = WebMessenger::create(WebMessenger::Service::whatsApp);
    sources.telegramWeb = WebMessenger::create(WebMessenger::Service::telegram);
    sources.modifierKeys = ModifierKeys::create();
    sources.bulletin = BulletinSignal::create();
    sources.energyGuard = EnergyGuard::create();
    sources.meetingSoon = MeetingSoonWatcher::create();
    sources.connection = ConnectionMonitor::create();
    sources.macBattery = MacBatteryMonitor::create();
    sources.claudeUsage = AIUsageFeed::create(AITool::claude);
    sources.codexUsage = AIUsageFeed::create(AITool::codex);
    sources.phoneLink = PhoneLink::create();
    sources.pomodoro = PomodoroTimer::create();

    sources.workspace = Workspace::create();
    sources.haptics = HapticFeedback::create();
    sources.browserTabs = BrowserTabLocator::create();
    sources.sourceOpener = NotificationSourceOpener::create();

    sources.screens = ScreenProvider::create();
    sources.missed = std::make_unique<InMemoryMissedList>();
    return sources;
}
