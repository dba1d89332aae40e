#include "ControllerTestSupport.h"

#include "Notch/Core/CardFactories.h"
#include "Platform/FileProbe.h"

#include <cerrno>

namespace {

NotchNotification plainCard(std::optional<QString> bundle = std::nullopt, std::optional<QUrl> url = std::nullopt)
{
    NotchNotification card(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.bundleIdentifier = std::move(bundle);
    card.url = std::move(url);
    return card;
}

NotchNotification usageCardFor(AITool tool, bool withSnapshot)
{
    NotchNotification card;
    card.kind = NotchNotification::Kind::aiUsage;
    AIUsageCardInfo info;
    info.tool = tool;
    if (withSnapshot)
        info.snapshot = AIUsageSnapshot{tool, std::nullopt, std::nullopt, std::nullopt, Date(), {}, {}};
    card.aiUsage = info;
    return card;
}

AIUsageAlert alertFor(AITool tool, AIUsageAlert::Event event, AIUsageLimit::Kind kind = AIUsageLimit::Kind::weekly)
{
    AIUsageAlert alert;
    alert.event = event;
    alert.limit.kind = kind;
    alert.snapshot.tool = tool;
    return alert;
}

// The card on show and the queue; a run that was started takes its card on the next turn.
QList<NotchNotification> shownAndQueued(VirtualScheduler &scheduler, NotchModel &model)
{
    scheduler.advance(0);
    QList<NotchNotification> cards;
    if (model.current())
        cards << *model.current();
    cards << model.queue;
    return cards;
}

} // namespace

TEST_F(ControllerTest, ACardClickedWhileLockedDoesNothingNotEvenTheTap)
{
    NotchController &c = make();
    c.start();
    c.screenDidLock();
    c.activateCard(plainCard(QStringLiteral("com.example.app"), QUrl(QStringLiteral("https://example.com"))));
    EXPECT_TRUE(haptics->played.isEmpty());
    EXPECT_TRUE(workspace->openedUrls.isEmpty());
    EXPECT_TRUE(sourceOpener->opened.isEmpty());

    c.screenDidUnlock();
    c.activateCard(plainCard(std::nullopt, QUrl(QStringLiteral("https://example.com"))));
    EXPECT_EQ(haptics->played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::generic});
    defaults->set(QStringLiteral("hapticFeedback"), false);
    c.activateCard(plainCard(std::nullopt, QUrl(QStringLiteral("https://example.com"))));
    EXPECT_EQ(haptics->played.size(), 1);
    EXPECT_EQ(workspace->openedUrls.size(), 2);
}

TEST_F(ControllerTest, TheMediaCardFocusesABrowserTabOrOpensThePlayer)
{
    NotchController &c = make();
    c.start();
    browserTabs->browsers = {QStringLiteral("com.google.chrome")};
    workspace->installed = {QStringLiteral("com.google.Chrome"), QStringLiteral("org.gnome.Rhythmbox")};
    NotchNotification media;
    media.kind = NotchNotification::Kind::media;
    media.url = QUrl(QStringLiteral("https://example.com/fallback"));

    spotify->currentTrack =
        SpotifyController::Track{{}, QStringLiteral("Canzone"), {}, 100, QStringLiteral("com.google.Chrome")};
    c.activateCard(media);
    EXPECT_EQ(browserTabs->focused,
              (QList<QPair<QString, QString>>{{QStringLiteral("com.google.chrome"), QStringLiteral("Canzone")}}));
    EXPECT_TRUE(workspace->openedApplications.isEmpty());
    EXPECT_TRUE(workspace->openedUrls.isEmpty());

    spotify->currentTrack->source = QStringLiteral("org.gnome.Rhythmbox");
    c.activateCard(media);
    EXPECT_EQ(workspace->openedApplications, QStringList{QStringLiteral("org.gnome.Rhythmbox")});
    EXPECT_TRUE(workspace->openedUrls.isEmpty());

    // An unknown player: the card's own link.
    spotify->currentTrack->source = QStringLiteral("org.example.unknown");
    c.activateCard(media);
    EXPECT_EQ(workspace->openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/fallback"))});
}

// Used to go wrong: a browser's player was never raised; the browser was started again, and a
// running browser answers that with a new window.
TEST_F(ControllerTest, ABrowserPlayerThatCanRaiseItselfIsRaisedNotStartedAgain)
{
    NotchController &c = make();
    c.start();
    browserTabs->browsers = {QStringLiteral("firefox")};
    workspace->installed = {QStringLiteral("firefox")};
    NotchNotification media;
    media.kind = NotchNotification::Kind::media;
    spotify->currentTrack = SpotifyController::Track{{}, QStringLiteral("Canzone"), {}, 100, QStringLiteral("firefox")};
    spotify->canRaise = true;
    c.activateCard(media);
    EXPECT_TRUE(browserTabs->focused.isEmpty());
    EXPECT_TRUE(workspace->openedApplications.isEmpty());

    // One that cannot is brought forward by the browser's own road.
    spotify->canRaise = false;
    c.activateCard(media);
    EXPECT_EQ(browserTabs->focused,
              (QList<QPair<QString, QString>>{{QStringLiteral("firefox"), QStringLiteral("Canzone")}}));
}

TEST_F(ControllerTest, AUsageCardOpensTheUsagePageOrTheSettings)
{
    NotchController &c = make();
    c.start();
    c.activateCard(usageCardFor(AITool::claude, true));
    EXPECT_EQ(workspace->openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://claude.ai/settings/usage"))});

    // No snapshot on the card, but the monitor has one by now.
    codex->currentSnapshot = AIUsageSnapshot{AITool::codex, std::nullopt, std::nullopt, std::nullopt, Date(), {}, {}};
    c.activateCard(usageCardFor(AITool::codex, false));
    EXPECT_EQ(workspace->openedUrls.last(), QUrl(QStringLiteral("https://chatgpt.com/codex/settings/usage")));

    c.activateCard(usageCardFor(AITool::claude, false));
    EXPECT_EQ(workspace->openedUrls.size(), 2);
    EXPECT_EQ(settingsOpened, (QList<std::optional<SettingsSection>>{SettingsSection::aiTools}));
}

TEST_F(ControllerTest, TheUpdateCardOpensTheUpdatesAndOtherLinksOpenInTheirHandler)
{
    NotchController &c = make();
    c.start();
    c.activateCard(plainCard(std::nullopt, QUrl(QStringLiteral("quillanthor-app:aggiornamento"))));
    EXPECT_EQ(settingsOpened, (QList<std::optional<SettingsSection>>{SettingsSection::feedback}));
    EXPECT_TRUE(workspace->openedUrls.isEmpty());
    c.activateCard(plainCard(QStringLiteral("com.example.app"), QUrl(QStringLiteral("https://example.com/x"))));
    EXPECT_EQ(workspace->openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/x"))});
    EXPECT_TRUE(sourceOpener->opened.isEmpty());
}

TEST_F(ControllerTest, WithoutALinkTheSourceIsOpenedElseTheApplication)
{
    NotchController &c = make();
    c.start();
    workspace->installed = {QStringLiteral("com.example.app")};

    sourceOpener->handles = true;
    c.activateCard(plainCard(QStringLiteral("com.example.app")));
    EXPECT_EQ(sourceOpener->opened.size(), 1);
    EXPECT_TRUE(workspace->openedApplications.isEmpty());

    sourceOpener->handles = false;
    c.activateCard(plainCard(QStringLiteral("com.example.app")));
    EXPECT_EQ(workspace->openedApplications, QStringList{QStringLiteral("com.example.app")});

    c.activateCard(plainCard(QStringLiteral("com.example.missing")));
    c.activateCard(plainCard());
    EXPECT_EQ(workspace->openedApplications.size(), 1);
    EXPECT_EQ(sourceOpener->opened.size(), 4);
}

TEST_F(ControllerTest, ACallCardBringsTheCallBackOrActsOnTheAgentsQuestion)
{
    NotchController &c = make();
    c.start();

    NotchNotification call;
    call.kind = NotchNotification::Kind::call;
    c.activateCard(call);
    IncomingCall ringing;
    ringing.id = QUuid::createUuid();
    call.call = ringing;
    c.activateCard(call);
    EXPECT_EQ(calls->raises, 2);

    // A permission request of the agent: its terminal comes forward, the request stays held.
    AIAskInfo info;
    info.kind = AIAskInfo::Kind::permission;
    AIAskPending *held = ask->add(info, nullptr);
    call.call->id = held->id();
    call.call->ask = info;
    c.activateCard(call);
    EXPECT_EQ(terminals->broughtForward.size(), 1);
    EXPECT_EQ(ask->pending(held->id()), held);

    // A question: its panel opens.
    AIAskInfo question = info;
    question.kind = AIAskInfo::Kind::question;
    held->setInfo(question);
    call.call->ask = question;
    c.activateCard(call);
    EXPECT_TRUE(held->isExpanded());

    // A notice: answered and dropped, nothing else. It used to bring the agent's terminal
    // forward too, which only its "Apri" button asks for.
    AIAskInfo notice = info;
    notice.kind = AIAskInfo::Kind::info;
    held->setInfo(notice);
    call.call->ask = notice;
    const QUuid id = held->id();
    c.activateCard(call);
    EXPECT_EQ(ask->pending(id), nullptr);
    EXPECT_EQ(terminals->broughtForward.size(), 1);
    EXPECT_EQ(calls->raises, 2);
}

TEST_F(ControllerTest, ShowAIUsageCardPostsOneCardPerToolOrOpensTheSettings)
{
    NotchController &c = make();
    c.start();
    c.showAIUsageCard(std::nullopt);
    EXPECT_EQ(settingsOpened, (QList<std::optional<SettingsSection>>{SettingsSection::aiTools}));
    EXPECT_TRUE(shownAndQueued(*scheduler, model()).isEmpty());

    // A tool given is shown even when it is not connected.
    c.showAIUsageCard(AITool::codex);
    EXPECT_EQ(codex->staleChecks, QList<double>{60});
    ASSERT_EQ(shownAndQueued(*scheduler, model()).size(), 1);
    EXPECT_EQ(shownAndQueued(*scheduler, model()).first().aiUsage->tool, AITool::codex);
    scheduler->advance(30);

    c.storeAIConnected({AITool::claude, AITool::codex});
    c.showAIUsageCard(std::nullopt);
    const QList<NotchNotification> cards = shownAndQueued(*scheduler, model());
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].aiUsage->tool, AITool::claude);
    EXPECT_EQ(cards[1].aiUsage->tool, AITool::codex);
    EXPECT_EQ(settingsOpened.size(), 1);
}

TEST_F(ControllerTest, UsageAlertsBecomeCardsOnlyForConnectedToolsWithAlertsOn)
{
    NotchController &c = make();
    c.start();
    claude->alert(alertFor(AITool::claude, AIUsageAlert::Event::near));
    EXPECT_TRUE(shownAndQueued(*scheduler, model()).isEmpty()) << "not connected";

    c.storeAIConnected({AITool::claude});
    c.storeAIAlertsOff({AITool::claude});
    claude->alert(alertFor(AITool::claude, AIUsageAlert::Event::full));
    EXPECT_TRUE(shownAndQueued(*scheduler, model()).isEmpty()) << "muted";

    c.storeAIAlertsOff({});
    claude->alert(alertFor(AITool::claude, AIUsageAlert::Event::reset, AIUsageLimit::Kind::session));
    claude->alert(alertFor(AITool::claude, AIUsageAlert::Event::near, AIUsageLimit::Kind::weekly));
    const QList<NotchNotification> cards = shownAndQueued(*scheduler, model());
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].aiUsage->event, AIUsageAlert::Event::reset);
    EXPECT_EQ(cards[0].aiUsage->resetKind, AIUsageLimit::Kind::session);
    EXPECT_EQ(cards[1].aiUsage->event, AIUsageAlert::Event::near);
    EXPECT_FALSE(cards[1].aiUsage->resetKind.has_value());
    EXPECT_EQ(cards[1].title, QStringLiteral("Consumi"));
}

class FullDiskAccessHintTest : public ControllerTest
{
protected:
    void TearDown() override
    {
        ControllerTest::TearDown();
        FileProbe::setShared(nullptr);
    }

    QString databaseFolder() const
    {
        return home + QStringLiteral("/Library/Group Containers/group.com.apple.usernoted/db2");
    }

    bool hintPosted()
    {
        for (const NotchNotification &card : shownAndQueued(*scheduler, model())) {
            if (card.title == CardFactories::fullDiskAccessHint().title)
                return true;
        }
        return false;
    }

    ScriptedFileProbe probe;
};

TEST_F(FullDiskAccessHintTest, AMissingDatabaseFolderIsNoMissingPermission)
{
    NotchController &c = make();
    c.start();
    ASSERT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::databaseNotFound);
    c.showFullDiskAccessHint();
    EXPECT_FALSE(hintPosted());
    EXPECT_FALSE(defaults->contains(QStringLiteral("fullDiskAccessHintShown")));
}

TEST_F(FullDiskAccessHintTest, AnUnreadableDatabaseAsksOnceAndNeverAgain)
{
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    probe.setOpenError(databaseFolder() + QStringLiteral("/db"), EACCES);
    FileProbe::setShared(&probe);
    NotchController &c = make();
    c.start();
    ASSERT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::needsFullDiskAccess);

    c.showFullDiskAccessHint();
    EXPECT_TRUE(hintPosted());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("fullDiskAccessHintShown")), true);
    scheduler->advance(30);
    ASSERT_FALSE(hintPosted());

    c.showFullDiskAccessHint();
    EXPECT_FALSE(hintPosted());
    controller.reset();
    make().start();
    controller->showFullDiskAccessHint();
    EXPECT_FALSE(hintPosted()) << "once per installation";
}

TEST_F(FullDiskAccessHintTest, NoHintWhileNotificationsAreOff)
{
    ASSERT_TRUE(QDir().mkpath(databaseFolder()));
    probe.setOpenError(databaseFolder() + QStringLiteral("/db"), EPERM);
    FileProbe::setShared(&probe);
    NotchController &c = make();
    c.start();
    ASSERT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::needsFullDiskAccess);
    c.storeRealNotificationsEnabled(false);
    c.showFullDiskAccessHint();
    EXPECT_FALSE(hintPosted());
    EXPECT_FALSE(defaults->contains(QStringLiteral("fullDiskAccessHintShown")));
}
