#include "ControllerTestSupport.h"

#include "AI/Ask/AskTestSupport.h"
#include "Notch/Core/CardFactories.h"

namespace {

const QStringList everySourceInOrder = {
    QStringLiteral("panels.makeMainPanel"),
    QStringLiteral("panels.installEventMonitors"),
    QStringLiteral("watcher.start"),
    QStringLiteral("appReader.prepareBaselines"),
    QStringLiteral("webMessenger.start(WhatsApp)"),
    QStringLiteral("modifierKeys.start"),
    QStringLiteral("focus.start"),
    QStringLiteral("banners.apply(hide)"),
    QStringLiteral("mediaKeys.start(prompt)"),
    QStringLiteral("spotify.start"),
    QStringLiteral("meetings.start"),
    QStringLiteral("energyGuard.start"),
    QStringLiteral("meetingSoon.start"),
    QStringLiteral("devices.start"),
    QStringLiteral("connection.start"),
    QStringLiteral("macBattery.start"),
    QStringLiteral("ai.start(codex)"),
    QStringLiteral("phoneLink.start"),
};

NotchNotification callCard(const QUuid &id, std::optional<AIAskInfo::Kind> askKind = std::nullopt)
{
    NotchNotification card(QStringLiteral("Claude"), QStringLiteral("Domanda"), QString(),
                           NotchNotification::Icon::symbol(QStringLiteral("phone.fill"), Qt::green));
    card.kind = NotchNotification::Kind::call;
    IncomingCall call;
    call.id = id;
    if (askKind) {
        AIAskInfo info;
        info.kind = *askKind;
        call.ask = info;
    }
    card.call = call;
    return card;
}

} // namespace

TEST_F(ControllerTest, StartRunsEverySourceWhoseSwitchIsOnInOrder)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    defaults->set(QStringLiteral("aiUsageEnabled.codex"), true);
    defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
    defaults->set(QStringLiteral("telegramWebEnabled"), QStringLiteral("no"));
    defaults->set(QStringLiteral("reduceMotionInApp"), true);
    NotchController &c = make();
    EXPECT_TRUE(log.isEmpty()) << "construction starts nothing: " << log.join(QLatin1Char(' ')).toStdString();

    c.start();
    EXPECT_EQ(log, everySourceInOrder);
    EXPECT_TRUE(logWatcher->wantsRunning());
    EXPECT_TRUE(bulletin->isListening());
    EXPECT_TRUE(MotionPreference::reduced());
    EXPECT_FALSE(missed->isPaused());
    EXPECT_EQ(claude->starts, 0) << "claude is not connected";
    EXPECT_EQ(devices->batteryAlertsEnabled, true);
    EXPECT_TRUE(c.isStarted());
}

TEST_F(ControllerTest, WithRealNotificationsOffNoWatcherStartsAndTheBannersStayAlone)
{
    defaults->set(QStringLiteral("realNotificationsEnabled"), false);
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    defaults->set(QStringLiteral("systemHUDEnabled"), false);
    defaults->set(QStringLiteral("deviceBatteryAlerts"), false);
    NotchController &c = make();
    c.start();

    EXPECT_FALSE(log.contains(QStringLiteral("watcher.start")));
    EXPECT_FALSE(log.contains(QStringLiteral("appReader.prepareBaselines")));
    EXPECT_TRUE(log.filter(QStringLiteral("banners")).isEmpty());
    EXPECT_TRUE(log.filter(QStringLiteral("mediaKeys")).isEmpty());
    EXPECT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::stopped);
    EXPECT_FALSE(watcher->wantsRunning());
    EXPECT_FALSE(logWatcher->wantsRunning());
    EXPECT_TRUE(missed->isPaused());
    EXPECT_FALSE(devices->batteryAlertsEnabled);
    // Everything else still starts.
    EXPECT_TRUE(log.contains(QStringLiteral("phoneLink.start")));
}

TEST_F(ControllerTest, ASecondStartIsIgnored)
{
    NotchController &c = make();
    c.start();
    const QStringList once = log;
    c.start();
    EXPECT_EQ(log, once);
}

TEST_F(ControllerTest, WithoutAPanelHostTheControllerRunsHeadless)
{
    withPanels = false;
    NotchController &c = make();
    c.start();
    EXPECT_TRUE(log.filter(QStringLiteral("panels.")).isEmpty());
    c.resignReplyFocus(true);
    model().onWake();
    c.screensChanged();
    scheduler->advance(4);
    EXPECT_EQ(c.screen()->name, QStringLiteral("Built-in"));
}

TEST_F(ControllerTest, AnEnabledAskCentreStartsListening)
{
    const quint16 base = freePortBase();
    ASSERT_NE(base, 0);
    defaults->set(QStringLiteral("aiAskEnabled"), true);
    NotchController &c = make(base);
    EXPECT_FALSE(ask->port().has_value());
    c.start();
    EXPECT_TRUE(ask->port().has_value());
}

TEST_F(ControllerTest, TheModelsOwnerCallbacksReachTheirTargets)
{
    NotchController &c = make();
    c.start();
    log.clear();

    ASSERT_TRUE(model().onTrayChange);
    model().onTrayChange(true);
    model().onTrayChange(false);
    EXPECT_EQ(tray->resets, 2);

    const int fits = panels->fits;
    const int updates = panels->clickThroughUpdates;
    model().onWake();
    EXPECT_EQ(panels->fits, fits + 1);
    EXPECT_EQ(panels->clickThroughUpdates, updates + 1);
    model().onReplyEnd();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("tray.resetTool"), QStringLiteral("tray.resetTool"),
                           QStringLiteral("panels.releaseKeyFocus(reactivate)")}));

    ASSERT_TRUE(model().makeLiveCard);
    EXPECT_FALSE(model().makeLiveCard(LiveTab::meeting()).has_value());
    ASSERT_TRUE(model().onActivate);
    NotchNotification linked;
    linked.url = QUrl(QStringLiteral("https://example.com/a"));
    model().onActivate(linked);
    EXPECT_EQ(workspace->openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
}

TEST_F(ControllerTest, LiveCardsFollowWhatTheirSourcesHave)
{
    NotchController &c = make();
    c.start();

    EXPECT_FALSE(c.makeLiveCard(LiveTab::media()).has_value()) << "nothing plays";
    spotify->currentTrack =
        SpotifyController::Track{QStringLiteral("1"), QStringLiteral("Song"), QStringLiteral("Artist"), 200,
                                 SpotifyController::spotifyBundleIdentifier};
    EXPECT_FALSE(c.makeLiveCard(LiveTab::media()).has_value()) << "a stale Spotify track while Spotify is closed";
    spotify->spotifyRunning = true;
    EXPECT_EQ(c.makeLiveCard(LiveTab::media())->kind, NotchNotification::Kind::media);
    spotify->spotifyRunning = false;
    spotify->currentTrack->source = QStringLiteral("org.mozilla.firefox");
    EXPECT_EQ(c.makeLiveCard(LiveTab::media())->kind, NotchNotification::Kind::media);

    EXPECT_FALSE(c.makeLiveCard(LiveTab::meeting()).has_value());
    meetings->running = MeetingMonitor::Meeting{QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"), 42, Date()};
    const std::optional<NotchNotification> meeting = c.makeLiveCard(LiveTab::meeting());
    ASSERT_TRUE(meeting.has_value());
    EXPECT_EQ(meeting->kind, NotchNotification::Kind::meeting);
    EXPECT_EQ(meeting->bundleIdentifier, QStringLiteral("us.zoom.xos"));

    EXPECT_FALSE(c.makeLiveCard(LiveTab::pomodoro()).has_value()) << "idle timer";
    pomodoro->current.phase = PomodoroTimer::State::Phase::paused;
    pomodoro->current.left = 300;
    const std::optional<NotchNotification> focusCard = c.makeLiveCard(LiveTab::pomodoro());
    ASSERT_TRUE(focusCard.has_value());
    EXPECT_EQ(focusCard->kind, NotchNotification::Kind::pomodoro);
    EXPECT_FALSE(focusCard->pomodoroDone);

    codex->currentSnapshot = AIUsageSnapshot{AITool::codex, std::nullopt, std::nullopt, std::nullopt, Date(), {}, {}};
    const std::optional<NotchNotification> usage = c.makeLiveCard(LiveTab::ai(AITool::codex));
    ASSERT_TRUE(usage.has_value());
    EXPECT_EQ(codex->staleChecks, QList<double>{60});
    EXPECT_EQ(usage->kind, NotchNotification::Kind::aiUsage);
    EXPECT_EQ(usage->appName, QStringLiteral("ChatGPT"));
    ASSERT_TRUE(usage->aiUsage.has_value());
    EXPECT_EQ(usage->aiUsage->tool, AITool::codex);
    EXPECT_EQ(usage->aiUsage->snapshot, codex->currentSnapshot);
    EXPECT_FALSE(usage->aiUsage->event.has_value());
    EXPECT_FALSE(usage->aiUsage->resetKind.has_value());
}

TEST_F(ControllerTest, TheAskCentresCardsRingUntilTheirRequestEnds)
{
    NotchController &c = make();
    c.start();
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ask->onShow);
    ask->onShow(callCard(id, AIAskInfo::Kind::permission));
    EXPECT_EQ(model().ringingCallID, id);
    scheduler->advance(1);
    ASSERT_TRUE(model().current().has_value());
    EXPECT_EQ(model().current()->call->id, id);
    EXPECT_EQ(model().phase(), NotchModel::Phase::shown);

    // Held as long as it rings, far beyond any hold time.
    scheduler->advance(60);
    EXPECT_EQ(model().phase(), NotchModel::Phase::shown);

    ask->onEnd(QUuid::createUuid());
    EXPECT_EQ(model().ringingCallID, id) << "another request's end changes nothing";
    ask->onEnd(id);
    EXPECT_FALSE(model().ringingCallID.has_value());
    scheduler->advance(5);
    EXPECT_EQ(model().phase(), NotchModel::Phase::idle);
}

TEST_F(ControllerTest, AnEndedCallLeavesTheQueue)
{
    NotchController &c = make();
    c.start();
    NotchNotification first;
    first.title = QStringLiteral("Prima");
    model().post(first);
    scheduler->advance(0.1);
    const QUuid id = QUuid::createUuid();
    model().queue.append(callCard(id));
    model().ringingCallID = id;

    IncomingCall call;
    call.id = id;
    calls->end(call);
    EXPECT_FALSE(model().ringingCallID.has_value());
    EXPECT_TRUE(model().queue.isEmpty());
}

TEST_F(ControllerTest, AMeetingWindowComingBackEndsTheMeetingCards)
{
    NotchController &c = make();
    c.start();
    model().post(CardFactories::meeting(QStringLiteral("us.zoom.xos")));
    scheduler->advance(1);
    ASSERT_EQ(model().phase(), NotchModel::Phase::shown);
    model().queue.append(CardFactories::meeting(QStringLiteral("us.zoom.xos")));

    ASSERT_TRUE(meetings->onVisible);
    meetings->onVisible();
    EXPECT_EQ(model().remaining, 0);
    EXPECT_TRUE(model().queue.isEmpty());
    scheduler->advance(3);
    EXPECT_EQ(model().phase(), NotchModel::Phase::idle);
}

TEST_F(ControllerTest, AWebMessengerStatusChangeReappliesTheBannersOnce)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    NotchController &c = make();
    c.start();
    banners->applied.clear();
    whatsApp->changeStatus();
    scheduler->advance(0.5);
    telegram->changeStatus();
    scheduler->advance(1.18);
    EXPECT_TRUE(banners->applied.isEmpty());
    scheduler->advance(0.04);
    EXPECT_EQ(banners->applied.size(), 1);
}

TEST_F(ControllerTest, ReactionsDoNothingOnceTheControllerIsGone)
{
    NotchController &c = make();
    c.start();
    c.screensChanged();
    c.scheduleBannerReapply();
    controller.reset();
    // The delayed re-checks and the banner task find no controller and end quietly; nothing of
    // the controller is left waiting.
    scheduler->advance(5);
    EXPECT_EQ(scheduler->pendingCount(), 0);
}
