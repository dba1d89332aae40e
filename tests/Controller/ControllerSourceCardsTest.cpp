#include "ControllerTestSupport.h"

#include "Meetings/InviteResponder.h"
#include "Controller/MediaKeyHandler.h"
#include "Meetings/MeetingViewHost.h"
#include "Platform/FakeAccessibilityTree.h"
#include "Tray/TrayJob.h"

namespace {

ConnectedDevice device(const QString &name, bool apple = false,
                       ConnectedDevice::Status status = ConnectedDevice::Status::connected)
{
    ConnectedDevice d;
    d.name = name;
    d.isApple = apple;
    d.status = status;
    return d;
}

MacBatteryAlert battery(MacBatteryEvent event)
{
    MacBatteryAlert alert;
    alert.event = event;
    alert.state.level = event == MacBatteryEvent::full ? 100 : 9;
    return alert;
}

class ControllerSourceCardsTest : public ControllerTest
{
protected:
    // The kinds on show and queued after the model's turn.
    QList<NotchNotification::Kind> shownOrQueued()
    {
        scheduler->advance(0);
        QList<NotchNotification::Kind> kinds;
        if (model().current())
            kinds << model().current()->kind;
        for (const NotchNotification &card : model().queue)
            kinds << card.kind;
        return kinds;
    }

    NotchController &started()
    {
        NotchController &c = make();
        c.start();
        log.clear();
        return c;
    }
};

} // namespace

TEST_F(ControllerSourceCardsTest, EachSourceFollowsItsLockRule)
{
    using Kind = NotchNotification::Kind;
    enum class Outcome { posted, held, dropped };
    struct Case
    {
        const char *name;
        std::function<void()> report;
        Kind kind;
        Outcome lockedWithoutLockScreen;
        Outcome lockedWithLockScreen;
    };
    const QList<Case> cases = {
        {"accessory connects", [this] { devices->onConnect(device(QStringLiteral("Mouse"))); }, Kind::device,
         Outcome::posted, Outcome::posted},
        {"accessory battery low",
         [this] { devices->onBatteryAlert(device(QStringLiteral("Cuffie"), false, ConnectedDevice::Status::lowBattery)); },
         Kind::device, Outcome::held, Outcome::posted},
        {"accessory disconnects",
         [this] { devices->onDisconnect(device(QStringLiteral("Tastiera"), false, ConnectedDevice::Status::disconnected)); },
         Kind::device, Outcome::dropped, Outcome::posted},
        {"connection lost", [this] { connection->onEvent(ConnectionAlert{}); }, Kind::connection,
         Outcome::dropped, Outcome::posted},
        {"charger plugged in", [this] { macBattery->onEvent(battery(MacBatteryEvent::pluggedIn)); },
         Kind::battery, Outcome::dropped, Outcome::posted},
        {"battery full", [this] { macBattery->onEvent(battery(MacBatteryEvent::full)); }, Kind::battery,
         Outcome::held, Outcome::posted},
        {"battery critical", [this] { macBattery->onEvent(battery(MacBatteryEvent::critical)); }, Kind::battery,
         Outcome::held, Outcome::posted},
        {"phone on a cable", [this] { devices->onPhoneConnected(device(QStringLiteral("Pixel")), std::nullopt); },
         Kind::phone, Outcome::dropped, Outcome::dropped},
        {"meeting soon",
         [this] {
             UpcomingMeeting meeting;
             meeting.key = QStringLiteral("k1");
             meeting.title = QStringLiteral("Revisione");
             meeting.start = scheduler->now().addingSeconds(120);
             meetingSoon->onSoon(meeting);
         },
         Kind::standard, Outcome::dropped, Outcome::dropped},
    };

    for (const Case &c : cases) {
        for (bool lockScreen : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lockScreen ? " · lock-screen notifications on" : ""));
            controller.reset();
            NotchController &notch = started();
            notch.storeLockScreenNotificationsEnabled(lockScreen);

            c.report();
            EXPECT_EQ(shownOrQueued(), QList<Kind>{c.kind}) << "unlocked, every card is posted";
            controller.reset();

            NotchController &locked = started();
            locked.storeLockScreenNotificationsEnabled(lockScreen);
            locked.screenDidLock();
            scheduler->advance(1);
            const int before = shownOrQueued().size();
            c.report();
            const Outcome expected = lockScreen ? c.lockedWithLockScreen : c.lockedWithoutLockScreen;
            const bool posted = shownOrQueued().size() > before || model().lockStack().size() > 0;
            EXPECT_EQ(posted, expected == Outcome::posted);
            EXPECT_EQ(locked.heldWhileLocked().size(), expected == Outcome::held ? 1 : 0);
        }
    }
}

TEST_F(ControllerSourceCardsTest, SwitchesGateTheirCards)
{
    using Kind = NotchNotification::Kind;
    NotchController &c = started();
    c.storeMacBatteryLowEnabled(false);
    c.storeConnectionAlertsEnabled(false);
    c.storeDeviceBatteryAlertsEnabled(false);
    macBattery->onEvent(battery(MacBatteryEvent::low));
    macBattery->onEvent(battery(MacBatteryEvent::critical));
    connection->onEvent(ConnectionAlert{});
    devices->onBatteryAlert(device(QStringLiteral("Cuffie"), false, ConnectedDevice::Status::lowBattery));
    EXPECT_TRUE(shownOrQueued().isEmpty());

    // The charger keeps its own switch.
    macBattery->onEvent(battery(MacBatteryEvent::pluggedIn));
    EXPECT_EQ(shownOrQueued(), QList<Kind>{Kind::battery});
}

TEST_F(ControllerSourceCardsTest, AnApplePhoneWaitsForItsNameAtMostFourSeconds)
{
    using Kind = NotchNotification::Kind;
    std::optional<PhoneInfo> details;
    int asked = 0;
    addSources = [&](NotchControllerSources &s) {
        s.phoneDetails = [&](const std::optional<QString> &serial) {
            ++asked;
            EXPECT_EQ(serial, std::optional<QString>(QStringLiteral("00008110")));
            return details;
        };
    };
    started();
    ASSERT_TRUE(phoneLink->isRunning());

    // A model that never comes: the card still arrives, 4 s after the attach.
    devices->onPhoneConnected(device(QStringLiteral("iPhone"), true), QStringLiteral("00008110"));
    scheduler->advance(3.9);
    EXPECT_TRUE(shownOrQueued().isEmpty());
    EXPECT_GE(asked, 39);
    scheduler->advance(0.11);
    EXPECT_EQ(shownOrQueued(), QList<Kind>{Kind::phone});

    // Details without a name do not end the wait; the name, arriving after a second, does at the next poll.
    controller.reset();
    details.reset();
    started();
    devices->onPhoneConnected(device(QStringLiteral("iPhone"), true), QStringLiteral("00008110"));
    details = PhoneInfo{};
    details->productType = QStringLiteral("iPhone15,2");
    scheduler->advance(1.0);
    EXPECT_TRUE(shownOrQueued().isEmpty());
    details->name = QStringLiteral("iPhone di Anna");
    scheduler->advance(0.1);
    EXPECT_EQ(shownOrQueued(), QList<Kind>{Kind::phone});
}

TEST_F(ControllerSourceCardsTest, APhoneWaitEndsWithoutACardWhenSwitchedOffOrLocked)
{
    for (bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "locked during the wait" : "switched off during the wait");
        controller.reset();
        NotchController &c = started();
        devices->onPhoneConnected(device(QStringLiteral("iPhone"), true), std::nullopt);
        scheduler->advance(2);
        if (lock)
            c.screenDidLock();
        else
            c.storePhoneCableEnabled(false);
        scheduler->advance(3);
        EXPECT_TRUE(shownOrQueued().isEmpty());
        EXPECT_TRUE(c.heldWhileLocked().isEmpty());
    }
}

TEST_F(ControllerSourceCardsTest, AnotherMakersPhoneShowsItsCardAtOnce)
{
    started();
    devices->onPhoneConnected(device(QStringLiteral("Pixel")), std::nullopt);
    scheduler->advance(0);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->kind, NotchNotification::Kind::phone);
}

TEST_F(ControllerSourceCardsTest, AHiddenMeetingWindowShowsTheMeetingCardOnlyWithAMeeting)
{
    NotchController &c = started();
    meetings->onHidden();
    EXPECT_TRUE(shownOrQueued().isEmpty());

    meetings->running = MeetingMonitor::Meeting{QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"), 42, {}};
    c.screenDidLock();
    meetings->onHidden();
    EXPECT_TRUE(shownOrQueued().isEmpty()) << "never over the lock screen";
    c.screenDidUnlock();
    scheduler->advance(5);
    model().queue.clear();

    meetings->onHidden();
    scheduler->advance(0.5);
    ASSERT_TRUE(model().current());
    EXPECT_EQ(model().current()->kind, NotchNotification::Kind::meeting);
    meetings->onVisible();
    EXPECT_EQ(model().remaining, 0) << "the window came back: the card ends";
}

TEST_F(ControllerSourceCardsTest, TheBulletinSignalReadsTheDiaryOnlyWhileNotificationsAreOn)
{
    NotchController &c = make();
    c.storeRealNotificationsEnabled(false);
    c.start();
    bulletin->post();
    EXPECT_FALSE(logWatcher->events().join(QLatin1Char('\n')).contains(QStringLiteral("bulletin_added")));

    c.storeRealNotificationsEnabled(true);
    bulletin->post();
    scheduler->advance(2);
    EXPECT_TRUE(logWatcher->events().join(QLatin1Char('\n')).contains(QStringLiteral("segnale bulletin_added")));
}

TEST_F(ControllerSourceCardsTest, TheEnergyGuardReadsTheStateAndBrakes)
{
    NotchController &c = started();
    ASSERT_TRUE(energyGuard->stateProvider);
    spotify->currentTrack = SpotifyController::Track{QStringLiteral("t1"), QStringLiteral("Brano"), QStringLiteral("Artista"), 200,
                                                     SpotifyController::spotifyBundleIdentifier, {}};
    spotify->spotifyRunning = false;
    const QString state = energyGuard->stateProvider();
    EXPECT_TRUE(state.startsWith(model().debugDescription()));
    EXPECT_TRUE(state.contains(QStringLiteral("\n  pannello alpha - · altezza 0 · altri schermi 0 · Mac bloccato false")))
        << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("\n  musica: niente · "))) << "Spotify's last track outlives Spotify";
    EXPECT_TRUE(state.endsWith(QStringLiteral("\n  vassoio al lavoro false")));

    EXPECT_FALSE(energyGuard->isBusyOnPurpose());
    tray->setWorking(TrayJob::zipAll());
    EXPECT_TRUE(energyGuard->isBusyOnPurpose());
    EXPECT_TRUE(energyGuard->stateProvider().endsWith(QStringLiteral("vassoio al lavoro true")));

    energyGuard->onBrake(1);
    EXPECT_FALSE(log.contains(QStringLiteral("panels.rebuildViews"))) << "level 1 only settles the springs";
    energyGuard->onBrake(2);
    EXPECT_EQ(log.count(QStringLiteral("panels.rebuildViews")), 1);

    // Not while the lock-screen window is up.
    c.screenDidLock();
    log.clear();
    energyGuard->onBrake(3);
    EXPECT_EQ(log.contains(QStringLiteral("panels.rebuildViews")), !panels->hasLockWindow());

    // The guard goes with the controller; a copy of its provider kept past both answers nothing.
    const std::function<QString()> provider = energyGuard->stateProvider;
    controller.reset();
    EXPECT_EQ(provider(), QStringLiteral("-")) << "the controller leaves nothing behind";
}

TEST_F(ControllerSourceCardsTest, AnInvitationAnswerSettlesTheCard)
{
    NotchController &c = started();
    // As on this desktop: Notification Center's tree can't be read.
    FakeAccessibilityTree unreadable;
    unreadable.setTrusted(false);
    InviteResponder responder(unreadable, *workspace, *scheduler);
    InviteResponder::setShared(&responder);
    auto invitation = [&](bool preview) {
        NotchNotification card(QStringLiteral("Calendario"), QStringLiteral("Invito: Revisione"), QStringLiteral("Da Anna"),
                               NotchNotification::Icon::symbol(QStringLiteral("calendar"), Qt::red));
        card.bundleIdentifier = QStringLiteral("com.apple.iCal");
        card.invite = EventInvite{QStringLiteral("Revisione"), scheduler->now().addingSeconds(3600), preview};
        model().post(card);
        scheduler->advance(1);
        return card.id();
    };

    // A preview never reaches Notification Center or Calendar; it settles after 0.45 s.
    const QUuid preview = invitation(true);
    ASSERT_TRUE(MeetingViewHost::answerHandler());
    MeetingViewHost::answerHandler()(*model().current()->invite, 0);
    scheduler->advance(0.44);
    EXPECT_NE(model().activatedID, std::optional<QUuid>(preview));
    scheduler->advance(0.02);
    EXPECT_EQ(model().activatedID, std::optional<QUuid>(preview));
    EXPECT_TRUE(logWatcher->events().join(QLatin1Char('\n')).contains(QStringLiteral("invito (prova): accept")));
    EXPECT_TRUE(workspace->openedApplications.isEmpty());

    // Here nothing can press the banner's button: Calendar opens and the card stays a while.
    scheduler->advance(10);
    const QUuid real = invitation(false);
    c.respondToInvite(InviteResponse::decline);
    scheduler->advance(0.1);
    EXPECT_EQ(workspace->openedApplications, QStringList{QStringLiteral("com.apple.iCal")});
    EXPECT_NE(model().activatedID, std::optional<QUuid>(real));
    EXPECT_GE(model().remaining, 5.9);
    EXPECT_TRUE(logWatcher->events().join(QLatin1Char('\n')).contains(QStringLiteral("invito: ")));

    controller.reset();
    EXPECT_FALSE(MeetingViewHost::answerHandler());
    InviteResponder::setShared(nullptr);
}

TEST_F(ControllerSourceCardsTest, ARampWithoutABuiltInPanelStillEndsAfterItsSteps)
{
    started();
    MediaKeyHandler ramp(model(), *scheduler, *defaults, MediaKeyHandler::Services{});
    ramp.rampBrightness(0.5, 0.5);
    EXPECT_EQ(ramp.brightnessTarget(), std::optional<double>(0.5));
    scheduler->advance(0.104);
    EXPECT_TRUE(ramp.brightnessTarget().has_value()) << "seven pauses of 15 ms";
    scheduler->advance(0.002);
    EXPECT_FALSE(ramp.brightnessTarget().has_value());
}
