#include "Controller/NotchControllerSources.h"

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Devices/ConnectionMonitor.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/EnergyGuard.h"
#include "Devices/MacBatteryMonitor.h"
#include "Devices/PhoneLink.h"
#include "Devices/SystemPhoneLink.h"
#include "Devices/SystemConnectionMonitor.h"
#include "Media/AudioOutput.h"
#include "Media/BrowserTabLocator.h"
#include "Media/ExternalDisplays.h"
#include "Media/OutputVolume.h"
#include "Media/DesktopBrowserTabLocator.h"
#include "Platform/AppAliases.h"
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
#include "Messaging/MessageMediaLoading.h"
#include "Messaging/WebMessenger.h"
#include "Missed/MissedNotifications.h"
#include "Missed/MissedWiring.h"
#include "Notch/Core/CardFactories.h"
#include "Platform/AppCatalog.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/AppMessageReader.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationClickThrough.h"
#include "Notifications/NotificationWatcher.h"
#include "Notifications/NotificationApps.h"
#include "Notifications/SystemBanners.h"
#include "Platform/BulletinSignal.h"
#include "Platform/EdsCalendarStore.h"
#include "Platform/Backlight.h"
#include "Platform/HapticFeedback.h"
#include "Platform/ModifierKeys.h"
#include "Platform/FreedesktopNotificationSource.h"
#include "Platform/ScreenCastWatch.h"
#include "Platform/ScreenLockMonitor.h"
#include "Platform/ScreenProvider.h"
#include "Platform/Workspace.h"
#include "Platform/KeyEventTap.h"
#include "Platform/DesktopMotionSetting.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Defaults.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"

NotchControllerSources::NotchControllerSources() = default;
NotchControllerSources::NotchControllerSources(NotchControllerSources &&) noexcept = default;
NotchControllerSources &NotchControllerSources::operator=(NotchControllerSources &&) noexcept = default;
NotchControllerSources::~NotchControllerSources() = default;

NotchControllerSources NotchControllerSources::createDefault(Scheduler &scheduler)
{
    // The desktop's applications are read on a thread of their own from now on, so the first
    // card that needs one finds them read.
    AppCatalog::shared();
    NotchControllerSources sources;
    // The desktop's calendars (Evolution Data Server) before anything looks up an event.
    CalendarStore::setShared(&EdsCalendarStore::desktop());
    sources.watcher = std::make_unique<NotificationWatcher>(scheduler);
    sources.logWatcher = std::make_unique<NotificationLogWatcher>(scheduler);
    auto volume = std::make_unique<PulseOutputVolume>();
    sources.audioOutput = std::make_unique<AudioOutput>(&volume->pulse());
    sources.brightness = BuiltInBrightness::create();
    sources.externalDisplays = std::make_unique<ExternalDisplays>(DdcBackend::create());
    sources.externalDisplayUnderPointer = &ExternalDisplays::displayUnderPointer;
    auto keys = std::make_unique<TapMediaKeyInterceptor>(scheduler, Defaults::shared(), KeyEventTap::create());
    OutputVolume *output = volume.get();
    BuiltInBrightness *panel = sources.brightness.get();
    keys->volumeSettable = [output] { return output->settable(); };
    keys->volume = [output] { return output->volume(); };
    keys->brightnessAvailable = [panel] { return panel->isAvailable(); };
    sources.volume = std::move(volume);
    sources.mediaKeys = std::move(keys);
    auto player = std::make_unique<NowPlayingModel>(scheduler, std::make_unique<UnavailableSpotifyScripting>(),
                                                    SystemNowPlaying::mprisAdapter());
    // The player is named as the desktop's application catalogue names it.
    player->appName = [](const QString &bundleIdentifier) {
        return AppLookup::shared().appIconAndName(bundleIdentifier).name.value_or(QString());
    };
    player->appIcon = [](const QString &bundleIdentifier) {
        return AppLookup::shared().appIconAndName(bundleIdentifier).icon.value_or(QImage());
    };
    sources.spotify = std::move(player);
    sources.meetings = MeetingMonitor::create(scheduler);
    sources.tray = std::make_unique<FileTray>(scheduler);
    sources.airdrop = AirDropSender::create();
    auto banners = std::make_unique<SystemBanners>(nullptr, &scheduler.clock());
    banners->setDesktop(SystemBanners::sessionDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                                      [] { return NotificationApps::desktopSenderEntries(); }));
    sources.banners = std::move(banners);
    sources.aiAsk = std::make_unique<AIAskCenter>(scheduler);
    auto appReader = std::make_unique<AppMessageReader>(&scheduler.clock());
    MessageMediaLoading::startFrom(*appReader, scheduler);
    sources.appReader = std::move(appReader);
    sources.callWatcher = CallWatcher::create();
    sources.focus = DesktopFocusWatcher::create(scheduler);
    // The desktop's reduce-motion option, for the whole process and its views (kept for its life).
    SystemMotionSetting::setShared(DesktopMotionSetting::create().release());

    sources.whatsAppWeb = WebMessenger::create(WebMessenger::Service::whatsApp);
    sources.telegramWeb = WebMessenger::create(WebMessenger::Service::telegram);
    sources.modifierKeys = ModifierKeys::create();
    sources.bulletin = BulletinSignal::create();
    sources.energyGuard = EnergyGuard::create(scheduler);
    sources.meetingSoon = MeetingSoonWatcher::create();
    sources.connection = ConnectionMonitor::create(scheduler);
    // The device monitor holds back disconnect cards while the computer sleeps or has just woken.
    sources.devices =
        DeviceMonitor::create(scheduler, dynamic_cast<const SystemConnectionMonitor *>(sources.connection.get()));
    sources.macBattery = MacBatteryMonitor::create(scheduler);
    sources.claudeUsage = AIUsageFeed::create(AITool::claude);
    sources.codexUsage = AIUsageFeed::create(AITool::codex);
    sources.phoneLink = PhoneLink::create(scheduler);
    if (auto *link = dynamic_cast<SystemPhoneLink *>(sources.phoneLink.get()))
        sources.phoneDetails = [link](const std::optional<QString> &serial) { return link->info(serial); };
    sources.pomodoro = PomodoroTimer::create();

    sources.workspace = Workspace::create();
    sources.haptics = HapticFeedback::create();
    Workspace *workspace = sources.workspace.get();
    sources.browserTabs = std::make_unique<DesktopBrowserTabLocator>([workspace](const QString &bundleIdentifier) {
        // A running browser's window comes forward: started again, it would open another.
        const QString wanted = AppAliases::bundleIdentifier(bundleIdentifier).value_or(bundleIdentifier);
        for (const RunningApplication &running : workspace->runningApplications()) {
            if (running.bundleIdentifier.compare(wanted, Qt::CaseInsensitive) == 0 && workspace->activate(running.pid))
                return;
        }
        workspace->openApplication(bundleIdentifier);
    });
    sources.sourceOpener = std::make_unique<NotificationClickThrough>();

    sources.desktopNotifications = std::make_unique<FreedesktopNotificationSource>();
    sources.screenLock = ScreenLockMonitor::create();
    sources.screenCast = ScreenCastWatch::create();
    sources.screens = ScreenProvider::create();
    sources.missed = makeMissedNotifications(scheduler, sources.watcher.get(), sources.logWatcher.get());
    return sources;
}
