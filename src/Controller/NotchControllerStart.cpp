#include "Controller/NotchController.h"
#include "Controller/SharingTextMask.h"

#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AIAskCenter.h"
#include "AI/Ask/AIQuestionPanelModel.h"
#include "AI/Usage/AIUsageCardModel.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Devices/ConnectionMonitor.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/EnergyGuard.h"
#include "Devices/MacBatteryMonitor.h"
#include "Devices/PhoneLink.h"
#include "Media/FocusWatcher.h"
#include "Media/MediaKeyInterceptor.h"
#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Meetings/MeetingSoonWatcher.h"
#include "Meetings/MeetingViewHost.h"
#include "Controller/NotchCardActions.h"
#include "Controller/NotchChatOpener.h"
#include "Messaging/CallWatcher.h"
#include "Messaging/ReplyViewHost.h"
#include "Messaging/WebMessenger.h"
#include "Messaging/WebMessengerService.h"
#include "Notifications/BannerSwitch.h"
#include "Notifications/MessageBaselines.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/BulletinSignal.h"
#include "Platform/FreedesktopNotificationSource.h"
#include "Platform/ModifierKeys.h"
#include "Platform/ScreenLockMonitor.h"
#include "Platform/MotionPreference.h"
#include "Platform/ScreenProvider.h"
#include "Support/Defaults.h"
#include "Tray/FileTray.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcController)

void NotchController::start()
{
    if (m_started) {
        qCWarning(lcController) << "start() runs once; a second call is ignored";
        return;
    }
    m_started = true;

    m_model->hud()->setVolumeRing(m_defaults.boolSwitch(QStringLiteral("volumeRingHUD"), true));
    m_model->setDisplayDuration(holdSeconds(m_notificationDuration));
    if (m_panels) {
        if (m_screen)
            m_panels->makeMainPanel();
        m_panels->installEventMonitors();
    }
    installModelCallbacks();
    installMediaCallbacks();
    observeScreens();
    installIntakeCallbacks();
    wireSourceCallbacks();
    wireEnergyGuard();
    wireInviteAnswers();
    wireChatOpener();
    installReplyActions();
    startNotificationSources();
    startReadChecks();
    startDesktopNotifications();
    startMessagingAndSystemHooks();
    startAskCentreAndBanners();
    startMediaAndMeetings();
    m_sharingMask = std::make_unique<SharingTextMask>(*m_sources.meetings, m_sources.screenCast.get(), *m_model,
                                                      m_defaults, m_scheduler);
    startDevicesAndUsage();
    observeScreenLock();
}

void NotchController::installModelCallbacks()
{
    QPointer<NotchController> self(this);
    FileTray *tray = m_sources.tray.get();
    m_model->onTrayChange = [self, tray](bool) {
        if (self)
            tray->resetTool();
    };
    m_model->onReplyEnd = [self] {
        if (self)
            self->resignReplyFocus(true);
    };
    m_model->onWake = [self] {
        if (self && self->m_panels) {
            self->m_panels->fitMainPanel();
            self->m_panels->updateClickThrough();
        }
    };
    m_model->makeLiveCard = [self](const LiveTab &tab) -> std::optional<NotchNotification> {
        return self ? self->makeLiveCard(tab) : std::nullopt;
    };
    m_model->onActivate = [self](const NotchNotification &card) {
        if (self)
            self->activateCard(card);
    };
}

void NotchController::observeScreens()
{
    QPointer<NotchController> self(this);
    m_sources.screens->onScreensChanged = [self] {
        if (self)
            self->screensChanged();
    };
}

void NotchController::startNotificationSources()
{
    if (m_realNotificationsEnabled) {
        m_sources.watcher->setWantsRunning(true);
        m_sources.watcher->start();
        m_sources.logWatcher->start();
        m_sources.appReader->prepareBaselines();
    }
    m_model->missed().setPaused(!m_realNotificationsEnabled);
}

void NotchController::startMessagingAndSystemHooks()
{
    QPointer<NotchController> self(this);
    WebMessenger *whatsApp = m_sources.whatsAppWeb.get();
    for (WebMessenger *messenger : {whatsApp, m_sources.telegramWeb.get()}) {
        messenger->statusChanged = [self, messenger, whatsApp] {
            if (!self)
                return;
            if (messenger == whatsApp)
                ReplyViewHost::setReactionsReady(whatsApp->status() == WebMessenger::Status::ready
                                                 && WebMessengerService::whatsApp().reactScript.has_value());
            self->reapplyBannersSoon();
        };
    }
    for (WebMessenger *messenger : {m_sources.whatsAppWeb.get(), m_sources.telegramWeb.get()}) {
        if (m_defaults.platformBool(messenger->enabledKey()))
            messenger->start();
    }
    m_motion->start();
    m_sources.modifierKeys->start();
    m_sources.focus->start();
    m_sources.bulletin->start();

    CallWatcher &calls = *m_sources.callWatcher;
    calls.onRing = [self](const IncomingCall &call) {
        if (self)
            self->callRang(call);
    };
    calls.onEnd = [self](const IncomingCall &call) {
        if (self)
            self->callEnded(call);
    };
    wireCallRing();
}

void NotchController::startAskCentreAndBanners()
{
    QPointer<NotchController> self(this);
    AIAskCenter &ask = *m_sources.aiAsk;
    ask.onShow = [self](const NotchNotification &card) {
        if (self)
            self->askShown(card);
    };
    ask.onEnd = [self](const QUuid &id) {
        if (self)
            self->askEnded(id);
    };
    // While the screen is locked a request goes straight back to the agent, unseen.
    ask.canShow = [self] { return self && !self->m_isScreenLocked; };
    // The free-text answer borrows the keyboard; it goes back to the window that had it.
    ask.onKeyboard = [self](bool take, bool giveBack) {
        if (!self)
            return;
        if (take)
            self->takeKeyboard();
        else
            self->resignReplyFocus(giveBack);
    };
    // The ask views act through one actions object; the usage card reports its intro's end.
    AIAskActions::shared().setCenter(&ask);
    ask.panelSize = [](const AIAskPending &pending) { return AIQuestionPanelModel::panelSize(pending); };
    // An open question panel sizes its card; none gives the call card its own size back.
    ask.onResize = [self](const QUuid &id, std::optional<QSizeF> size) {
        if (!self)
            return;
        qCDebug(lcController) << "question panel" << (size ? "open at" : "closed") << size.value_or(QSizeF());
        self->m_model->setAskExpanded(id, size);
    };
    AIUsageCardModel::onIntroEnded() = [self](const QUuid &id) {
        if (self)
            self->m_model->markAIIntroDone(id);
    };
    if (ask.isEnabled())
        ask.restart();
    if (m_hideSystemBanners && m_realNotificationsEnabled)
        m_sources.banners->apply(true, true);
}

void NotchController::startMediaAndMeetings()
{
    QPointer<NotchController> self(this);
    if (m_systemHUDEnabled)
        m_sources.mediaKeys->start(true);
    watchSystemLevels();
    m_sources.spotify->start();

    MeetingMonitor &meetings = *m_sources.meetings;
    meetings.onVisible = [self] {
        if (self)
            self->m_model->dismissMeetingCards();
    };
    meetings.start();
    m_sources.energyGuard->start();
    m_sources.meetingSoon->start();
}

void NotchController::startDevicesAndUsage()
{
    QPointer<NotchController> self(this);
    DeviceMonitor &devices = *m_sources.devices;
    devices.batteryAlertsEnabled = m_deviceBatteryAlertsEnabled;
    devices.disconnectAlertsEnabled = m_bluetoothDisconnectAlertsEnabled;
    devices.start();
    m_sources.connection->start();
    m_sources.macBattery->start();
    for (AIUsageFeed *usage : {m_sources.claudeUsage.get(), m_sources.codexUsage.get()}) {
        usage->onAlert = [self](const AIUsageAlert &alert) {
            if (self)
                self->aiUsageAlert(alert);
        };

        if (m_aiConnected.count(usage->tool()))
            usage->start();
    }
    m_sources.phoneLink->start();
}

void NotchController::detachFromSources()
{
    // Sources are destroyed after this object's own fields: none of their callbacks may reach
    // the controller on the way out.
    m_sources.screens->onScreensChanged = nullptr;
    m_sources.logWatcher->onPresent = nullptr;
    m_sources.logWatcher->onContent = nullptr;
    m_sources.logWatcher->onDatabaseSaved = nullptr;
    m_sources.watcher->onNotification = nullptr;
    m_sources.watcher->onConnected = nullptr;
    m_sources.watcher->onRemoved = nullptr;
    if (m_sources.desktopNotifications) {
        m_sources.desktopNotifications->onNotify = nullptr;
        m_sources.desktopNotifications->onClosed = nullptr;
    }
    if (m_sources.screenLock) {
        m_sources.screenLock->onLock = nullptr;
        m_sources.screenLock->onUnlock = nullptr;
        m_sources.screenLock->onWake = nullptr;
    }
    m_sources.whatsAppWeb->statusChanged = nullptr;
    m_sources.telegramWeb->statusChanged = nullptr;
    m_sources.callWatcher->onRing = nullptr;
    m_sources.callWatcher->onEnd = nullptr;
    m_sources.aiAsk->onShow = nullptr;
    m_sources.aiAsk->onEnd = nullptr;
    m_sources.aiAsk->canShow = [] { return true; };
    m_sources.aiAsk->onKeyboard = nullptr;
    m_sources.aiAsk->onResize = nullptr;
    if (AIAskActions::shared().center() == m_sources.aiAsk.get())
        AIAskActions::shared().setCenter(nullptr);
    AIUsageCardModel::onIntroEnded() = nullptr;
    m_sources.meetings->onVisible = nullptr;
    m_sharingMask.reset();
    m_sources.mediaKeys->onKey = nullptr;
    m_sources.spotify->onNewTrack = nullptr;
    m_sources.focus->onChange = nullptr;
    detachMediaCard();
    m_sources.claudeUsage->onAlert = nullptr;
    m_sources.codexUsage->onAlert = nullptr;
    m_sources.claudeUsage->onSnapshotChanged = nullptr;
    m_sources.codexUsage->onSnapshotChanged = nullptr;
    DeviceMonitor &devices = *m_sources.devices;
    devices.onConnect = nullptr;
    devices.onBatteryAlert = nullptr;
    devices.onDisconnect = nullptr;
    devices.onPhoneConnected = nullptr;
    m_sources.connection->onEvent = nullptr;
    m_sources.macBattery->onEvent = nullptr;
    m_sources.meetings->onHidden = nullptr;
    m_sources.meetingSoon->onSoon = nullptr;
    m_sources.bulletin->onBulletinAdded = nullptr;
    m_sources.energyGuard->stateProvider = nullptr;
    m_sources.energyGuard->isBusyOnPurpose = nullptr;
    m_sources.energyGuard->onBrake = nullptr;
    MeetingViewHost::answerHandler() = nullptr;
    NotchReplyActions::shared().remove(this);
    if (m_chatOpener && &ClickThroughServices::shared() == m_chatOpener.get())
        ClickThroughServices::setShared(&m_chatOpener->fallback());
}
