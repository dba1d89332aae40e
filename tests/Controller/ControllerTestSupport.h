#pragma once

#include "AI/Ask/AIAskCenter.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Controller/NotchController.h"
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
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/BannerSwitch.h"
#include "Notifications/MessageBaselines.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationSourceOpener.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/BulletinSignal.h"
#include "Platform/HapticFeedback.h"
#include "Platform/HomePaths.h"
#include "Platform/ModifierKeys.h"
#include "Platform/MotionPreference.h"
#include "Notch/Views/CardTextMasking.h"
#include "Platform/ScreenCastWatch.h"
#include "Platform/ScreenProvider.h"
#include "Platform/SystemLogTool.h"
#include "Platform/SystemMotionSetting.h"
#include "Platform/Workspace.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline QStringList screenNames(const QList<ScreenDescription> &screens)
{
    QStringList result;
    for (const ScreenDescription &screen : screens)
        result << screen.name;
    return result;
}

// A terminal that is always running and records being brought forward.
class RecordingTerminalWorkspace final : public TerminalWorkspace
{
public:
    QStringList runningBundleIdentifiers() const override { return {AIAskCenter::knownTerminals.first()}; }
    bool bringForward(const QString &bundleIdentifier) override
    {
        broughtForward << bundleIdentifier;
        return true;
    }
    void observeActivations(std::function<void(const QString &)>) override {}
    void stopObserving() override {}
    bool isObserving() const override { return false; }

    QStringList broughtForward;
};

// The controller on virtual time with a home folder of its own (no notification database in it),
// a log tool that does not exist, recording fakes for every source that has one, and the real
// notification watchers, ask centre and missed list. Every fake writes what it is asked to do
// into `log`, so a test reads the order of a whole start.
class ControllerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        home = tempDir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        HomePaths::shared().setHome(home);
        SystemLogTool::setPath(tempDir.filePath(QStringLiteral("no-log-tool")));
        motion = std::make_unique<MotionPreference>(&noSystemMotion, defaults.get());
        screens = {notchedScreen(QStringLiteral("Built-in"), QRectF(0, 0, 1512, 982), QSizeF(200, 32))};
    }

    void TearDown() override
    {
        controller.reset();
        setLockedTextHidden(false);
        CardTextMasking::shared().setSharingHidesText(false);
        MotionPreference::setReduced(false);
        SystemLogTool::setPath(QString());
        HomePaths::shared().reset();
        VirtualTimeTest::TearDown();
    }

    NotchController &make(quint16 askBasePort = HookServer::defaultBasePort)
    {
        NotchControllerSources s;
        s.watcher = std::make_unique<NotificationWatcher>(*scheduler);
        watcher = s.watcher.get();
        QObject::connect(watcher, &NotificationWatcher::statusChanged, watcher, [this] {
            if (watcher->status().kind != NotificationWatcher::Status::Kind::stopped)
                log << QStringLiteral("watcher.start");
        });
        s.logWatcher = std::make_unique<NotificationLogWatcher>(*scheduler);
        logWatcher = s.logWatcher.get();
        s.mediaKeys = own(mediaKeys, std::make_unique<RecordingMediaKeyInterceptor>(&log));
        s.spotify = own(spotify, std::make_unique<ScriptedNowPlaying>(&log));
        s.meetings = own(meetings, std::make_unique<ScriptedMeetingMonitor>(&log));
        s.devices = own(devices, std::make_unique<RecordingDeviceMonitor>(&log));
        s.tray = own(tray, std::make_unique<RecordingFileTray>(&log));
        s.airdrop = std::make_unique<RecordingAirDropSender>();
        s.banners = own(banners, std::make_unique<RecordingBannerSwitch>(&log));
        auto terminal = std::make_unique<RecordingTerminalWorkspace>();
        terminals = terminal.get();
        s.aiAsk = std::make_unique<AIAskCenter>(*scheduler, defaults.get(), askBasePort, std::move(terminal));
        ask = s.aiAsk.get();
        s.appReader = own(appReader, std::make_unique<RecordingMessageBaselines>(&log));
        s.callWatcher = own(calls, std::make_unique<ScriptedCallWatcher>());
        s.focus = own(focus, std::make_unique<ScriptedFocusWatcher>(&log));
        s.whatsAppWeb = own(whatsApp, std::make_unique<RecordingWebMessenger>(WebMessenger::Service::whatsApp, &log));
        s.telegramWeb = own(telegram, std::make_unique<RecordingWebMessenger>(WebMessenger::Service::telegram, &log));
        s.modifierKeys = own(modifierKeys, std::make_unique<ScriptedModifierKeys>(&log));
        modifierKeys->setCapsLock(capsLockAtStart);
        s.bulletin = own(bulletin, std::make_unique<ScriptedBulletinSignal>());
        s.energyGuard = own(energyGuard, std::make_unique<RecordingEnergyGuard>(&log));
        s.meetingSoon = own(meetingSoon, std::make_unique<RecordingMeetingSoonWatcher>(&log));
        s.connection = own(connection, std::make_unique<RecordingConnectionMonitor>(&log));
        s.macBattery = own(macBattery, std::make_unique<RecordingMacBatteryMonitor>(&log));
        s.claudeUsage = own(claude, std::make_unique<ScriptedAIUsageFeed>(AITool::claude, &log));
        s.codexUsage = own(codex, std::make_unique<ScriptedAIUsageFeed>(AITool::codex, &log));
        s.phoneLink = own(phoneLink, std::make_unique<RecordingPhoneLink>(&log));
        s.pomodoro = own(pomodoro, std::make_unique<ScriptedPomodoroTimer>());
        s.workspace = own(workspace, std::make_unique<RecordingWorkspace>());
        s.haptics = own(haptics, std::make_unique<RecordingHapticFeedback>());
        s.browserTabs = own(browserTabs, std::make_unique<RecordingBrowserTabLocator>());
        s.sourceOpener = own(sourceOpener, std::make_unique<RecordingSourceOpener>());
        auto provider = std::make_unique<ScriptedScreenProvider>();
        provider->setScreens(screens);
        s.screens = own(screenProvider, std::move(provider));
        s.missed = own(missed, std::make_unique<InMemoryMissedList>());
        s.motion = motion.get();
        if (addSources)
            addSources(s);

        controller = std::make_unique<NotchController>(std::move(s), *scheduler, defaults.get());
        if (withPanels) {
            auto host = std::make_unique<RecordingPanelHost>(&log);
            panels = host.get();
            controller->setPanelHost(std::move(host));
        }
        controller->showSettingsWindow = [this](std::optional<SettingsSection> section) { settingsOpened << section; };
        return *controller;
    }

    template <typename Fake> static std::unique_ptr<Fake> own(Fake *&pointer, std::unique_ptr<Fake> fake)
    {
        pointer = fake.get();
        return fake;
    }

    NotchModel &model() { return *controller->model(); }

    QString home;
    QStringList log;
    QList<ScreenDescription> screens;
    bool withPanels = true;
    bool capsLockAtStart = false;
    NoSystemMotionSetting noSystemMotion;
    std::unique_ptr<MotionPreference> motion;
    std::unique_ptr<NotchController> controller;
    QList<std::optional<SettingsSection>> settingsOpened;
    // Fills sources that most tests leave out (the volume, the backlight, the monitors).
    std::function<void(NotchControllerSources &)> addSources;

    NotificationWatcher *watcher = nullptr;
    NotificationLogWatcher *logWatcher = nullptr;
    RecordingMediaKeyInterceptor *mediaKeys = nullptr;
    ScriptedNowPlaying *spotify = nullptr;
    ScriptedMeetingMonitor *meetings = nullptr;
    RecordingDeviceMonitor *devices = nullptr;
    RecordingFileTray *tray = nullptr;
    RecordingBannerSwitch *banners = nullptr;
    AIAskCenter *ask = nullptr;
    RecordingTerminalWorkspace *terminals = nullptr;
    RecordingMessageBaselines *appReader = nullptr;
    ScriptedCallWatcher *calls = nullptr;
    ScriptedFocusWatcher *focus = nullptr;
    RecordingWebMessenger *whatsApp = nullptr;
    RecordingWebMessenger *telegram = nullptr;
    ScriptedModifierKeys *modifierKeys = nullptr;
    ScriptedBulletinSignal *bulletin = nullptr;
    ScriptedAIUsageFeed *claude = nullptr;
    ScriptedAIUsageFeed *codex = nullptr;
    ScriptedPomodoroTimer *pomodoro = nullptr;
    RecordingWorkspace *workspace = nullptr;
    RecordingHapticFeedback *haptics = nullptr;
    RecordingBrowserTabLocator *browserTabs = nullptr;
    RecordingSourceOpener *sourceOpener = nullptr;
    ScriptedScreenProvider *screenProvider = nullptr;
    InMemoryMissedList *missed = nullptr;
    RecordingPanelHost *panels = nullptr;
    RecordingEnergyGuard *energyGuard = nullptr;
    RecordingMeetingSoonWatcher *meetingSoon = nullptr;
    RecordingConnectionMonitor *connection = nullptr;
    RecordingMacBatteryMonitor *macBattery = nullptr;
    RecordingPhoneLink *phoneLink = nullptr;
};
