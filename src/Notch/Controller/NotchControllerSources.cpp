#include "Notch/Controller/NotchControllerSources.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Devices/ConnectionMonitor.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/EnergyGuard.h"
#include "Devices/MacBatteryMonitor.h"
#include "Devices/PhoneLink.h"
#include "Media/BrowserTabLocator.h"
#include "Media/DesktopBrowserTabLocator.h"
#include "Media/DesktopFocusWatcher.h"
#include "Media/NowPlayingModel.h"
#include "Media/SpotifyScripting.h"
#include "Media/TapMediaKeyInterceptor.h"
#include "Media/FocusWatcher.h"
#include "Media/MediaKeyInterceptor.h"
#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Meetings/MeetingSoonWatcher.h"
#include "Messaging/CallWatcher.h"
#include "Messaging/WebMessenger.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/AppMessageReader.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationClickThrough.h"
#include "Notifications/NotificationWatcher.h"
#include "Notifications/SystemBanners.h"
#include "Platform/BulletinSignal.h"
#include "Platform/HapticFeedback.h"
#include "Platform/ModifierKeys.h"
#include "Platform/ScreenProvider.h"
#include "Platform/Workspace.h"
#include "Platform/KeyEventTap.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Defaults.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"

// The special members are defined here, after the includes above, so each member's type is
// complete where the members are built, moved and destroyed.
NotchControllerSources::NotchControllerSources() = default;
NotchControllerSources::NotchControllerSources(NotchControllerSources &&) noexcept = default;
NotchControllerSources &NotchControllerSources::operator=(NotchControllerSources &&) noexcept = default;
NotchControllerSources::~NotchControllerSources() = default;

NotchControllerSources NotchControllerSources::createDefault(Scheduler &scheduler)
{
    NotchControllerSources sources;
    sources.watcher = std::make_unique<NotificationWatcher>(scheduler);
    sources.logWatcher = std::make_unique<NotificationLogWatcher>(scheduler);
    sources.mediaKeys = std::make_unique<TapMediaKeyInterceptor>(scheduler, Defaults::shared(), KeyEventTap::create());
    // Now-playing is built with scripting that stands for an unavailable Spotify, and with the
    // MPRIS adapter as the system source.
    sources.spotify = std::make_unique<NowPlayingModel>(scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                        SystemNowPlaying::mprisAdapter());
    sources.meetings = MeetingMonitor::create(scheduler);
    sources.devices = DeviceMonitor::create();
    sources.tray = std::make_unique<FileTray>(scheduler);
    sources.airdrop = AirDropSender::create();
    sources.banners = std::make_unique<SystemBanners>(nullptr, &scheduler.clock());
    sources.aiAsk = std::make_unique<AIAskCenter>(scheduler);
    sources.appReader = std::make_unique<AppMessageReader>(&scheduler.clock());
    sources.callWatcher = CallWatcher::create();
    sources.focus = std::make_unique<DesktopFocusWatcher>(scheduler);

    // One web messenger is created per service.
    sources.whatsAppWeb = WebMessenger::create(WebMessenger::Service::whatsApp);
    sources.telegramWeb = WebMessenger::create(WebMessenger::Service::telegram);
    sources.modifierKeys = ModifierKeys::create();
    sources.bulletin = BulletinSignal::create();
    sources.energyGuard = EnergyGuard::create(scheduler);
    sources.meetingSoon = MeetingSoonWatcher::create();
    sources.connection = ConnectionMonitor::create(scheduler);
    sources.macBattery = MacBatteryMonitor::create(scheduler);
    // One usage feed is created per AI tool, matching the two tools in the default live-tab order.
    sources.claudeUsage = AIUsageFeed::create(AITool::claude);
    sources.codexUsage = AIUsageFeed::create(AITool::codex);
    sources.phoneLink = PhoneLink::create(scheduler);
    sources.pomodoro = PomodoroTimer::create();

    sources.workspace = Workspace::create();
    sources.haptics = HapticFeedback::create();
    // The lambda captures the raw Workspace pointer. The pointer stays valid when sources is moved
    // out on return, because moving a unique_ptr leaves the object where it is. The workspace is
    // also created before the tab locator that uses it.
    Workspace *workspace = sources.workspace.get();
    sources.browserTabs = std::make_unique<DesktopBrowserTabLocator>(
        [workspace](const QString &bundleIdentifier) { workspace->openApplication(bundleIdentifier); });
    sources.sourceOpener = std::make_unique<NotificationClickThrough>();

    sources.screens = ScreenProvider::create();
    // The missed list starts as the in-memory list.
    sources.missed = std::make_unique<InMemoryMissedList>();
    return sources;
}
