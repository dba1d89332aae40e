#include "sim/ScenarioControllerRig.h"

#include "AI/Ask/AIAskCenter.h"
#include "Messaging/ReplyViewHost.h"
#include "Messaging/WebMessengerService.h"
#include "AI/Usage/AIUsageFeed.h"
#include "Devices/ConnectionMonitor.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/EnergyGuard.h"
#include "Devices/MacBatteryMonitor.h"
#include "Devices/PhoneLink.h"
#include "Media/BrowserTabLocator.h"
#include "Media/FocusWatcher.h"
#include "Media/MediaKeyInterceptor.h"
#include "Media/OutputVolume.h"
#include "Media/SpotifyController.h"
#include "Meetings/MeetingMonitor.h"
#include "Meetings/MeetingSoonWatcher.h"
#include "Messaging/CallWatcher.h"
#include "Messaging/WebMessenger.h"
#include "Controller/DesktopNotificationCard.h"
#include "Controller/NotchController.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/BannerSwitch.h"
#include "Notifications/MessageBaselines.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationSourceOpener.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/Backlight.h"
#include "Platform/BulletinSignal.h"
#include "Platform/DesktopNotification.h"
#include "Platform/HapticFeedback.h"
#include "Platform/HomePaths.h"
#include "Platform/ModifierKeys.h"
#include "Platform/MotionPreference.h"
#include "Platform/ScreenProvider.h"
#include "Platform/SystemLogTool.h"
#include "Platform/SystemMotionSetting.h"
#include "Platform/Workspace.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"

#include "Notch/Core/ChatIdentity.h"

#include <QJsonArray>
#include <QMetaEnum>

namespace {

// The ask centre's hook server is never started here; its port only has to be a valid one.
constexpr quint16 controllerRigAskPort = 47800;

QString controllerRigReplyName(const ReplyState &state)
{
    switch (state.kind()) {
    case ReplyState::Case::editing:
        return QStringLiteral("editing");
    case ReplyState::Case::sending:
        return QStringLiteral("sending");
    case ReplyState::Case::sent:
        return QStringLiteral("sent");
    case ReplyState::Case::failed:
        return QStringLiteral("failed: ") + state.message();
    }
    return {};
}

} // namespace

ScenarioControllerRig::ScenarioControllerRig(const ScenarioMedia &media, VirtualScheduler &scheduler,
                                             Defaults &defaults, std::unique_ptr<MissedList> missed,
                                             const QString &home, Report report)
    : m_scheduler(scheduler), m_report(std::move(report))
{
    // Nothing of the machine's own: no notification database, no log tool.
    HomePaths::shared().setHome(home);
    SystemLogTool::setPath(home + QStringLiteral("/no-log-tool"));
    m_noSystemMotion = std::make_unique<NoSystemMotionSetting>();
    m_motion = std::make_unique<MotionPreference>(m_noSystemMotion.get(), &defaults);

    NotchControllerSources s;
    s.watcher = std::make_unique<NotificationWatcher>(scheduler);
    auto diary = std::make_unique<NotificationLogWatcher>(scheduler);
    m_diary = diary.get();
    s.logWatcher = std::move(diary);
    s.mediaKeys = std::make_unique<RecordingMediaKeyInterceptor>();
    s.spotify = std::make_unique<ScriptedNowPlaying>();
    s.meetings = std::make_unique<ScriptedMeetingMonitor>();
    s.devices = std::make_unique<RecordingDeviceMonitor>();
    s.tray = std::make_unique<RecordingFileTray>();
    s.airdrop = std::make_unique<RecordingAirDropSender>();
    s.banners = std::make_unique<RecordingBannerSwitch>();
    s.aiAsk = std::make_unique<AIAskCenter>(scheduler, &defaults, controllerRigAskPort);
    s.appReader = std::make_unique<RecordingMessageBaselines>();
    s.callWatcher = std::make_unique<ScriptedCallWatcher>();
    s.focus = std::make_unique<ScriptedFocusWatcher>();
    auto whatsApp = std::make_unique<RecordingWebMessenger>(WebMessenger::Service::whatsApp);
    auto telegram = std::make_unique<RecordingWebMessenger>(WebMessenger::Service::telegram);
    m_whatsApp = whatsApp.get();
    m_telegram = telegram.get();
    for (RecordingWebMessenger *web : {m_whatsApp, m_telegram}) {
        web->scheduler = &scheduler;
        web->currentStatus = WebMessenger::Status::ready;
        // A web session takes a moment to answer, as a page does.
        web->answerDelay = 0.8;
    }
    // The ready WhatsApp session can react: the reply views offer "Reagisci".
    ReplyViewHost::setReactionsReady(WebMessengerService::whatsApp().reactScript.has_value());
    s.whatsAppWeb = std::move(whatsApp);
    s.telegramWeb = std::move(telegram);
    // Ready sessions are switched-on ones: their applications' notifications reach the intake.
    for (const WebMessenger *web : {m_whatsApp, m_telegram})
        defaults.set(web->enabledKey(), true);
    s.modifierKeys = std::make_unique<ScriptedModifierKeys>();
    s.bulletin = std::make_unique<ScriptedBulletinSignal>();
    s.energyGuard = std::make_unique<RecordingEnergyGuard>();
    s.meetingSoon = std::make_unique<RecordingMeetingSoonWatcher>();
    s.connection = std::make_unique<RecordingConnectionMonitor>();
    s.macBattery = std::make_unique<RecordingMacBatteryMonitor>();
    s.claudeUsage = std::make_unique<ScriptedAIUsageFeed>(AITool::claude);
    s.codexUsage = std::make_unique<ScriptedAIUsageFeed>(AITool::codex);
    s.phoneLink = std::make_unique<RecordingPhoneLink>();
    s.pomodoro = std::make_unique<ScriptedPomodoroTimer>();
    s.workspace = std::make_unique<RecordingWorkspace>();
    s.haptics = std::make_unique<RecordingHapticFeedback>();
    s.browserTabs = std::make_unique<RecordingBrowserTabLocator>();
    s.sourceOpener = std::make_unique<RecordingSourceOpener>();
    s.screens = std::make_unique<ScriptedScreenProvider>();
    s.missed = std::move(missed);
    s.motion = m_motion.get();
    auto volume = std::make_unique<ScriptedOutputVolume>();
    volume->level = media.volume;
    volume->isMuted = media.muted;
    s.volume = std::move(volume);
    if (media.brightness) {
        auto panel = std::make_unique<ScriptedBrightness>();
        panel->current = *media.brightness;
        s.brightness = std::move(panel);
    }

    m_controller = std::make_unique<NotchController>(std::move(s), scheduler, &defaults);
    m_controller->start();
    QObject::connect(m_controller->model(), &NotchModel::replyStateChanged, m_controller.get(),
                     [this] { reportReplyState(); });
    QObject::connect(m_controller->model(), &NotchModel::replyingIDChanged, m_controller.get(),
                     [this] { reportReplyState(); });
    m_reported = m_diary->events();
}

ScenarioControllerRig::~ScenarioControllerRig()
{
    m_controller.reset();
    SystemLogTool::setPath(QString());
    HomePaths::shared().reset();
}

NotchModel &ScenarioControllerRig::model() const
{
    return *m_controller->model();
}

void ScenarioControllerRig::present(const QString &bundleIdentifier)
{
    m_controller->handlePresented(bundleIdentifier);
    reportDiary();
}

void ScenarioControllerRig::row(NotchNotification card)
{
    m_controller->handleDatabaseRow(std::move(card));
    reportDiary();
}

void ScenarioControllerRig::busNotification(const ScenarioBusNotification &note)
{
    DesktopNotification call;
    call.sender = QStringLiteral(":1.42");
    call.appName = note.app;
    call.desktopEntry = note.desktopEntry;
    call.summary = note.summary;
    call.body = DesktopNotification::plainText(note.body);
    // As the bus road does: the Notify call becomes a database row.
    m_controller->handleDatabaseRow(desktopNotificationCard(call, m_scheduler.now()));
    reportDiary();
}

void ScenarioControllerRig::screenLock(bool locked)
{
    if (locked)
        m_controller->screenDidLock();
    else
        m_controller->screenDidUnlock();
    reportDiary();
}

void ScenarioControllerRig::level(int key, bool fine)
{
    const bool handled = m_controller->handleMediaKey(MediaKeyInterceptor::Key(key), fine);
    m_report({{QStringLiteral("event"), QStringLiteral("level")},
              {QStringLiteral("key"), ScenarioStep::mediaKeyNames().value(key)},
              {QStringLiteral("handled"), handled}});
}

void ScenarioControllerRig::reply(const QString &text)
{
    m_controller->beginReply();
    m_controller->sendReply(text);
}

void ScenarioControllerRig::replyOutcome(const QString &outcome)
{
    const QString detail = outcome.section(QLatin1Char(' '), 1);
    WebMessenger::Outcome answer = WebMessenger::Outcome::sent();
    if (outcome.startsWith(QLatin1String("failed ")))
        answer = WebMessenger::Outcome::failed(detail);
    else if (outcome.startsWith(QLatin1String("uncertain ")))
        answer = WebMessenger::Outcome::uncertain(detail);
    m_whatsApp->outcome = answer;
    m_telegram->outcome = answer;
}

void ScenarioControllerRig::webUnread(const QJsonObject &services)
{
    for (RecordingWebMessenger *web : {m_whatsApp, m_telegram}) {
        const QString service = web->name().toLower();
        if (!services.contains(service))
            continue;
        QSet<QString> keys;
        for (const QJsonValue &chat : services.value(service).toArray()) {
            if (const std::optional<QString> key = chatKey(service, chat.toString()))
                keys.insert(*key);
        }
        web->standingUnread = keys;
    }
    // The read check writes its lines between steps: they are reported as they come.
    if (!m_diaryFollowed) {
        m_diaryFollowed = true;
        m_scheduler.every(diaryFollowInterval, m_controller.get(), [this] { reportDiary(); });
    }
    reportDiary();
}

void ScenarioControllerRig::react(const QString &emoji)
{
    NotchModel &notch = *m_controller->model();
    if (!notch.beginReply(ReplyMode::reactions))
        return;
    ReplyViewHost::recordReaction(notch.current()->id(), emoji);
    m_controller->sendReaction(emoji);
}

void ScenarioControllerRig::reportDiary()
{
    const QStringList lines = m_diary->events();
    // The diary keeps its latest lines only: report what follows the last line already reported.
    qsizetype from = 0;
    if (!m_reported.isEmpty()) {
        const qsizetype last = lines.lastIndexOf(m_reported.last());
        from = last < 0 ? 0 : last + 1;
    }
    for (qsizetype i = from; i < lines.size(); ++i)
        m_report({{QStringLiteral("event"), QStringLiteral("diary")}, {QStringLiteral("line"), lines.at(i)}});
    m_reported = lines;
}

void ScenarioControllerRig::reportReplyState()
{
    const NotchModel &m = *m_controller->model();
    const QString state = m.replyingID() ? controllerRigReplyName(m.replyState()) : QStringLiteral("none");
    if (state == m_lastReplyState)
        return;
    m_lastReplyState = state;
    m_report({{QStringLiteral("event"), QStringLiteral("reply")}, {QStringLiteral("state"), state}});
}
