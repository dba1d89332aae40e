#pragma once

#include "Records/PhoneConnection.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class AIAskCenter;
class AIUsageFeed;
class AirDropSender;
class AudioOutput;
class BannerSwitch;
class BrowserTabLocator;
class BuiltInBrightness;
class BulletinSignal;
class CallWatcher;
class ConnectionMonitor;
class DeviceMonitor;
class EnergyGuard;
class ExternalDisplays;
class FileTray;
class FocusWatcher;
class FreedesktopNotificationSource;
class HapticFeedback;
class MacBatteryMonitor;
class MediaKeyInterceptor;
class MeetingMonitor;
class MeetingSoonWatcher;
class MessageBaselines;
class MissedList;
class ModifierKeys;
class MotionPreference;
class NotificationLogWatcher;
class NotificationSourceOpener;
class NotificationWatcher;
class OutputVolume;
class PhoneLink;
class PomodoroTimer;
class Scheduler;
class ScreenCastWatch;
class ScreenLockMonitor;
class ScreenProvider;
class SpotifyController;
class WebMessenger;
class Workspace;

// Every event source and service the notch controller owns or drives, handed to it whole at
// construction: the application passes createDefault(), tests pass recording fakes. The
// controller takes ownership and keeps each for its lifetime; none is started before
// NotchController::start().
struct NotchControllerSources
{
    NotchControllerSources();
    NotchControllerSources(NotchControllerSources &&) noexcept;
    NotchControllerSources &operator=(NotchControllerSources &&) noexcept;
    ~NotchControllerSources();

    // The implementation of each for this system.
    static NotchControllerSources createDefault(Scheduler &scheduler);

    // The controller's own sources, in the order it creates them.
    std::unique_ptr<NotificationWatcher> watcher;
    std::unique_ptr<NotificationLogWatcher> logWatcher;
    std::unique_ptr<MediaKeyInterceptor> mediaKeys;
    std::unique_ptr<SpotifyController> spotify;
    std::unique_ptr<MeetingMonitor> meetings;
    std::unique_ptr<DeviceMonitor> devices;
    std::unique_ptr<FileTray> tray;
    std::unique_ptr<AirDropSender> airdrop;
    std::unique_ptr<BannerSwitch> banners;
    std::unique_ptr<AIAskCenter> aiAsk;
    std::unique_ptr<MessageBaselines> appReader;
    std::unique_ptr<CallWatcher> callWatcher;
    std::unique_ptr<FocusWatcher> focus;

    // Sources the whole process shares; this controller is their only user.
    std::unique_ptr<WebMessenger> whatsAppWeb;
    std::unique_ptr<WebMessenger> telegramWeb;
    std::unique_ptr<ModifierKeys> modifierKeys;
    std::unique_ptr<BulletinSignal> bulletin;
    std::unique_ptr<EnergyGuard> energyGuard;
    std::unique_ptr<MeetingSoonWatcher> meetingSoon;
    std::unique_ptr<ConnectionMonitor> connection;
    std::unique_ptr<MacBatteryMonitor> macBattery;
    std::unique_ptr<AIUsageFeed> claudeUsage;
    std::unique_ptr<AIUsageFeed> codexUsage;
    std::unique_ptr<PhoneLink> phoneLink;
    // What the phone link has read of the phone with a USB serial (its name once known); unset:
    // nothing is ever read, and a phone's card waits out its delay.
    std::function<std::optional<PhoneInfo>(const std::optional<QString> &serial)> phoneDetails;
    std::unique_ptr<PomodoroTimer> pomodoro;

    // Services the card actions use.
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<HapticFeedback> haptics;
    std::unique_ptr<BrowserTabLocator> browserTabs;
    std::unique_ptr<NotificationSourceOpener> sourceOpener;

    // What the volume and brightness keys drive: the default output's volume and mute, the
    // built-in panel's backlight, the external monitors over DDC and the external screen under the
    // pointer; and the output device the media card names. Null (or an empty function): not there,
    // and those keys are left to the system.
    std::unique_ptr<OutputVolume> volume;
    std::unique_ptr<BuiltInBrightness> brightness;
    std::unique_ptr<ExternalDisplays> externalDisplays;
    std::function<std::optional<quint32>()> externalDisplayUnderPointer;
    std::unique_ptr<AudioOutput> audioOutput;

    // Other applications' notifications on the session bus, a second road into the intake, and
    // the session's screen lock; null: not watched.
    std::unique_ptr<FreedesktopNotificationSource> desktopNotifications;
    std::unique_ptr<ScreenLockMonitor> screenLock;
    // The desktop's own screen casts (a share, a recording), which hide card text as a meeting's
    // screen share does; null: not watched.
    std::unique_ptr<ScreenCastWatch> screenCast;

    // The screens, and the missed list the model keeps.
    std::unique_ptr<ScreenProvider> screens;
    std::unique_ptr<MissedList> missed;
    // Not owned; null means MotionPreference::shared().
    MotionPreference *motion = nullptr;
};
