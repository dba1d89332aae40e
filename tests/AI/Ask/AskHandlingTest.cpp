/*
 * Drives the ask centre end to end through the shared fixture. Each test posts hook events as JSON
 * over HTTP, then checks the cards in shown, the replies written to held clients, the ended,
 * resized and keyboard records, and timings moved on the fixture's scheduler. Permission and
 * question requests are held open until answered, timed out or hung up, with one shown at a time
 * and the rest queued. Notices are answered at once and stay listed until their session moves on.
 * SetUp swaps in a countable panel size and haptic hook, and three parameterised suites cover
 * terminal choice, notice texts and unusable question inputs.
 */
#include "AskCenterFixture.h"
#include "Platform/FixtureAppCatalog.h"

#include <QJsonArray>

namespace {

// Builds a PermissionRequest body for a Bash command. Session and command are spliced in raw, so
// they must hold no quote or backslash that would break the JSON.
QByteArray permission(const QByteArray &session, const QByteArray &command)
{
    return R"({"hook_event_name":"PermissionRequest","session_id":")" + session
        + R"(","cwd":"/home/dev/quill","tool_name":"Bash","tool_input":{"command":")" + command + R"("}})";
}

// Builds a Notification body. The message is spliced raw, so a JSON escape written as \\n in the
// C++ literal reaches the parser as an escaped newline, as the MessageWithBreaks case relies on.
QByteArray notice(const QByteArray &session, const QByteArray &type = "idle_prompt",
                  const QByteArray &message = "Waiting")
{
    return R"({"hook_event_name":"Notification","session_id":")" + session + R"(","message":")" + message
        + R"(","notification_type":")" + type + R"("})";
}

// Carries only an event name and a session, which is all the notice-clearing session events need.
QByteArray sessionEvent(const QByteArray &name, const QByteArray &session)
{
    return R"({"hook_event_name":")" + name + R"(","session_id":")" + session + R"("})";
}

// Turns the centre on and makes the panel size a simple function of the ask's state, so resize
// callbacks can be checked by exact numbers.
class AskHandlingTest : public AskCenterTest
{
protected:
    void SetUp() override
    {
        AskCenterTest::SetUp();
        enable();
        // Height is 100, plus 10 per answered step, plus 30 while typing, plus one per typed
        // character. Step 2 with no typing gives 400×120, and typing "abc" at step 0 gives 100 +
        // 30 + 3 = 133.
        center->panelSize = [](const AIAskPending &ask) {
            return QSizeF(400, 100 + 10 * ask.step() + (ask.isTyping() ? 30 : 0) + ask.otherText().size());
        };
        // Counts plays instead of performing one. The lambda captures this, so the centre must not
        // call it after the fixture is gone.
        center->performHaptic = [this] { ++haptics; };
    }

    // Posts a request answered at once and returns the reply body.
    QByteArray postAnswered(const QByteArray &body)
    {
        // Uses EXPECT rather than ASSERT so the helper can still return a value. After a failed
        // wait it returns whatever body arrived.
        auto client = post(body);
        EXPECT_TRUE(client->waitClosed());
        EXPECT_EQ(client->status(), 200);
        return client->body();
    }

    int haptics = 0;
};

TEST_F(AskHandlingTest, PermissionIsHeldUntilAllowed)
{
    auto client = postHeld(event("permission-request"));
    ASSERT_EQ(shown.size(), 1);
    const NotchNotification &card = shown[0];
    AIAskPending *ask = center->asks().first();
    EXPECT_EQ(card.kind, NotchNotification::Kind::call);
    EXPECT_EQ(card.bundleIdentifier, "com.anthropic.claudefordesktop");
    EXPECT_EQ(card.appName, "Claude Code");
    EXPECT_EQ(card.title, QStringLiteral("Claude Code \u00B7 quill"));
    EXPECT_EQ(card.body, "Bash: ls -la");
    EXPECT_EQ(card.subtitle, "");
    EXPECT_FALSE(card.url);
    EXPECT_EQ(card.stackCount, 1);
    ASSERT_NE(card.icon.asSymbol(), nullptr);
    EXPECT_EQ(card.icon.asSymbol()->name, "sparkle");
    EXPECT_EQ(card.icon.asSymbol()->tint, QColor::fromRgbF(0.85f, 0.47f, 0.34f));
    ASSERT_TRUE(card.call);
    EXPECT_EQ(card.call->id, ask->id());
    // The card's own id differs from the ask's; answers are addressed by call->id, which is the
    // ask id.
    EXPECT_NE(card.id(), ask->id());
    EXPECT_EQ(card.call->bundleID, "com.anthropic.claudefordesktop");
    EXPECT_EQ(card.call->caller, "Claude Code chiede il permesso");
    EXPECT_EQ(card.call->detail, "Bash: ls -la");
    EXPECT_FALSE(card.call->isVideo);
    ASSERT_TRUE(card.call->ask);
    EXPECT_EQ(card.call->ask->kind, AIAskInfo::Kind::permission);
    EXPECT_EQ(card.call->ask->sessionID, "4f1c2a9e-0d7b-4c55-9a51-2f3e8b7d6c10");
    EXPECT_EQ(card.call->ask->project, "quill");
    EXPECT_FALSE(card.call->ask->questionsJSON);

    // 200 s is under the hold time-out, which the later tests put at 280 s from arrival, so the
    // client must still be open.
    scheduler->advance(200);
    EXPECT_FALSE(client->closed);
    center->allow(ask->id());
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->status(), 200);
    EXPECT_EQ(client->body(), AskReplies::allow().toUtf8());
    EXPECT_TRUE(center->asks().isEmpty());
    // The answered card ends because nothing waits behind it to replace it.
    EXPECT_EQ(ended, QList<QUuid>{card.call->id});
}

TEST_F(AskHandlingTest, DenyCarriesTheMessage)
{
    auto client = postHeld(permission("s", "rm -rf build"));
    center->deny(shownID(0));
    ASSERT_TRUE(client->waitClosed());
    // A denial carries a fixed message in the decision, while allow uses the AskReplies::allow()
    // text.
    EXPECT_EQ(
        client->body(),
        R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny","message":"Negato da Quillanthor."}}})");
}

TEST_F(AskHandlingTest, SecondRequestWaitsForTheFirstAndTimesFromItsOwnArrival)
{
    auto first = postHeld(permission("s", "one"));
    scheduler->advance(100);
    auto second = postHeld(permission("s", "two"));
    ASSERT_EQ(shown.size(), 1) << "only the first is shown";
    EXPECT_EQ(center->queued(), 1);

    // At 250 s the first is allowed, and the second's card takes its place without an ended entry.
    scheduler->advance(150);
    center->allow(shownID(0));
    ASSERT_TRUE(first->waitClosed());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].body, "Bash: two");
    EXPECT_TRUE(ended.isEmpty()) << "the next card replaces the answered one";
    EXPECT_EQ(center->queued(), 0);

    scheduler->advance(129.9); // 379.9 s after the first arrived, 279.9 s after the second
    EXPECT_EQ(center->asks().size(), 1);
    // The second times out exactly 280 s after its own arrival at 100 s. That is neither measured
    // from when it was shown at 250 s nor from the first's arrival.
    scheduler->advance(0.1);
    ASSERT_TRUE(second->waitClosed());
    // A time-out answers with an empty object, meaning no decision.
    EXPECT_EQ(second->body(), "{}");
    EXPECT_EQ(ended, QList<QUuid>{shownID(1)});
}

TEST_F(AskHandlingTest, TimeOutAnswersNoDecision)
{
    auto client = postHeld(event("permission-request"));
    const QUuid id = shownID(0);
    // One millisecond short the ask is still held; reaching holdTimeout exactly is enough to
    // answer it.
    scheduler->advance(AIAskCenter::holdTimeout - 0.001);
    EXPECT_EQ(center->asks().size(), 1);
    scheduler->advance(0.001);
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->status(), 200);
    EXPECT_EQ(client->body(), "{}");
    EXPECT_EQ(ended, QList<QUuid>{id});

    // A late click on the card finds nothing to answer.
    center->allow(id);
    center->deny(id);
    EXPECT_TRUE(center->asks().isEmpty());
}

TEST_F(AskHandlingTest, AgentHangingUpEndsTheCardWithoutAReply)
{
    auto client = postHeld(event("permission-request"));
    const QUuid id = shownID(0);
    // Aborting the socket makes the centre drop the ask. qWaitFor spins the event loop so the
    // disconnect can be seen.
    client->hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return center->asks().isEmpty(); }, 5000));
    EXPECT_EQ(ended, QList<QUuid>{id});
    center->allow(id); // nothing left to answer, and nothing breaks
    // Nothing was written to the client after it hung up.
    EXPECT_TRUE(client->received.isEmpty());
}

TEST_F(AskHandlingTest, HangUpWithAnotherWaitingShowsTheNext)
{
    auto first = postHeld(permission("s", "one"));
    auto second = postHeld(permission("s", "two"));
    // Hanging up the shown request promotes the queued one without ending a card, since the next
    // card replaces it.
    first->hangUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 5000));
    EXPECT_EQ(shown[1].body, "Bash: two");
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(AskHandlingTest, ThreeQuestionsAnsweredReturnThreeAnswers)
{
    auto client = postHeld(event("ask-user-question"));
    AIAskPending *ask = center->asks().first();
    const QUuid id = ask->id();
    ASSERT_EQ(ask->info().kind, AIAskInfo::Kind::question);
    EXPECT_EQ(ask->info().questions.size(), 3);
    EXPECT_EQ(shown[0].body, "Quale database usiamo?");
    EXPECT_EQ(shown[0].call->caller, "Claude Code ha una domanda");

    // Expanding reports the panel's first size, 400×100 at step 0 with no typing.
    center->setExpanded(id, true);
    ASSERT_EQ(resized.size(), 1);
    EXPECT_EQ(resized.last().second, QSizeF(400, 100));
    // Answers are trimmed before being stored, so "  SQLite \n" is kept as SQLite. Each answer
    // advances the step, growing the panel by 10.
    center->answer(id, "  SQLite \n");
    EXPECT_EQ(ask->step(), 1);
    EXPECT_EQ(resized.last().second, QSizeF(400, 110));
    center->answer(id, "Unità, Integrazione");
    EXPECT_EQ(ask->step(), 2);
    EXPECT_EQ(resized.last().second, QSizeF(400, 120));
    // The third answer completes the set. The held client then gets an allow decision whose
    // updatedInput holds the answers keyed by question text, plus the three questions.
    center->answer(id, "quill-core");

    ASSERT_TRUE(client->waitClosed());
    const QJsonObject decision =
        QJsonDocument::fromJson(client->body()).object()["hookSpecificOutput"].toObject()["decision"].toObject();
    EXPECT_EQ(decision["behavior"].toString(), "allow");
    EXPECT_EQ(decision["updatedInput"].toObject()["answers"].toObject(),
              (QJsonObject{{"Quale database usiamo?", "SQLite"},
                           {"Quali test aggiungo?", "Unità, Integrazione"},
                           {"Un nome per il modulo?", "quill-core"}}));
    EXPECT_EQ(decision["updatedInput"].toObject()["questions"].toArray().size(), 3);
    // One haptic plays on the final answer with the haptic setting as the fixture leaves it.
    EXPECT_EQ(haptics, 1);
    EXPECT_TRUE(center->asks().isEmpty());
    // Finishing sends an empty optional size for the ask, taking the panel away.
    EXPECT_EQ(resized.last(), std::make_pair(id, std::optional<QSizeF>()));
}

TEST_F(AskHandlingTest, BlankAnswerChangesNothing)
{
    auto client = postHeld(event("ask-user-question"));
    AIAskPending *ask = center->asks().first();
    // Whitespace-only text is ignored, so step and answers are unchanged.
    center->answer(ask->id(), " \n\t ");
    EXPECT_EQ(ask->step(), 0);
    EXPECT_TRUE(ask->answers().isEmpty());
}

TEST_F(AskHandlingTest, FinalAnswerPlaysNoHapticWithTheSwitchOff)
{
    defaults->set("hapticFeedback", false);
    // A single question with no session or cwd is still held. With hapticFeedback off, the final
    // answer replies but plays nothing.
    auto client = postHeld(
        R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":"Sì?"}]}})");
    center->answer(center->asks().first()->id(), "sì");
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(haptics, 0);
    EXPECT_TRUE(client->body().contains("updatedInput"));
}

TEST_F(AskHandlingTest, OpeningThePanelMovesTheTimeOutTo293)
{
    auto client = postHeld(event("ask-user-question"));
    const QUuid id = shownID(0);
    // Expanding switches the ask to expandedTimeout, still counted from arrival. After these steps
    // the time is holdTimeout + 1 and the ask is still held; the next step lands exactly on
    // expandedTimeout and it replies with no decision.
    scheduler->advance(100);
    center->setExpanded(id, true);
    center->setExpanded(id, false); // closing does not bring back 280 s
    scheduler->advance(AIAskCenter::holdTimeout - 100 + 1);
    EXPECT_EQ(center->asks().size(), 1);
    scheduler->advance(AIAskCenter::expandedTimeout - AIAskCenter::holdTimeout - 1);
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->body(), "{}");
}

TEST_F(AskHandlingTest, OpeningAPermissionPanelDoesNothing)
{
    auto client = postHeld(event("permission-request"));
    // Permission asks have no panel, so expanding is ignored and no resize is sent.
    center->setExpanded(shownID(0), true);
    EXPECT_FALSE(center->asks().first()->isExpanded());
    EXPECT_TRUE(resized.isEmpty());
}

TEST_F(AskHandlingTest, ClosingThePanelWhileTypingReleasesTheKeyboardFirst)
{
    auto client = postHeld(event("ask-user-question"));
    const QUuid id = shownID(0);
    center->setExpanded(id, true);
    // Typing calls the keyboard hook with (true, true).
    center->setTyping(id, true);
    EXPECT_EQ(keyboard, (QList<std::pair<bool, bool>>{{true, true}}));
    // Typing adds 30, giving 100 + 30 = 130; three typed characters then give 133.
    EXPECT_EQ(resized.last().second, QSizeF(400, 130));
    center->asks().first()->setOtherText("abc");
    EXPECT_EQ(resized.last().second, QSizeF(400, 133)) << "typed text re-measures";

    // Closing while typing first releases the keyboard with (false, true), then sends an empty
    // size and clears the ask's remembered last size.
    center->setExpanded(id, false);
    EXPECT_EQ(keyboard.last(), std::make_pair(false, true));
    EXPECT_EQ(resized.last(), std::make_pair(id, std::optional<QSizeF>()));
    EXPECT_FALSE(center->asks().first()->lastSize());
}

TEST_F(AskHandlingTest, EndTypingReleasesEveryTypingAsk)
{
    auto client = postHeld(event("ask-user-question"));
    const QUuid id = shownID(0);
    center->setExpanded(id, true);
    center->setTyping(id, true);
    // endTyping clears typing on the typing ask and releases the keyboard. The size falls from 130
    // back to 100.
    center->endTyping();
    EXPECT_FALSE(center->asks().first()->isTyping());
    EXPECT_EQ(keyboard.last(), std::make_pair(false, true));
    EXPECT_EQ(resized.last().second, QSizeF(400, 100));
}

TEST_F(AskHandlingTest, LeavingToTheTerminalWhileTypingKeepsTheKeyboardAway)
{
    // Activating a running terminal remembers it. A later activation of a non-terminal leaves the
    // remembered terminal in place.
    workspace->running = {"com.apple.Terminal", "com.googlecode.iterm2"};
    workspace->activate("com.googlecode.iterm2");
    workspace->activate("org.mozilla.firefox"); // not a terminal: not remembered
    EXPECT_EQ(center->lastTerminalBundle(), "com.googlecode.iterm2");

    auto client = postHeld(event("ask-user-question"));
    const QUuid id = shownID(0);
    center->setExpanded(id, true);
    center->setTyping(id, true);
    // Leaving to the terminal answers with no decision and releases the keyboard with the second
    // flag false. It then brings the remembered terminal forward.
    center->leaveToTerminal(id);
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->body(), "{}");
    EXPECT_EQ(keyboard.last(), std::make_pair(false, false));
    EXPECT_EQ(workspace->broughtForward, QStringList{"com.googlecode.iterm2"});
}

// One row of the terminal-choice suite: what is running, which terminal to remember first, and
// what should be brought forward.
struct TerminalCase
{
    const char *name;
    QStringList running;
    const char *remembered; // "" for none
    QStringList expected;
};

class TerminalChoice : public AskHandlingTest, public ::testing::WithParamInterface<TerminalCase>
{};

TEST_P(TerminalChoice, BringsTheRightOneForward)
{
    workspace->running = GetParam().running;
    // An empty remembered string skips activation, so nothing is remembered.
    if (*GetParam().remembered)
        workspace->activate(GetParam().remembered);
    center->focusTerminal();
    EXPECT_EQ(workspace->broughtForward, GetParam().expected);
}

// A remembered terminal still running wins. One that has quit falls back to another running
// terminal. With none remembered, a running terminal is picked even when listed after a
// non-terminal. With no terminal running, nothing is brought forward.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalChoice,
                         ::testing::Values(TerminalCase{"RememberedStillRunning",
                                                        {"com.apple.Terminal", "com.googlecode.iterm2"},
                                                        "com.googlecode.iterm2",
                                                        {"com.googlecode.iterm2"}},
                                           TerminalCase{"RememberedQuit",
                                                        {"com.microsoft.VSCode", "com.apple.Terminal"},
                                                        "com.googlecode.iterm2",
                                                        {"com.apple.Terminal"}},
                                           TerminalCase{"TableOrder",
                                                        {"com.anthropic.claudefordesktop", "com.mitchellh.ghostty"},
                                                        "",
                                                        {"com.mitchellh.ghostty"}},
                                           TerminalCase{"NoneRunning", {"org.mozilla.firefox"}, "", {}}),
                         [](const auto &info) { return std::string(info.param.name); });

// With no terminal running, leaving still replies with no decision and brings nothing forward.
TEST_F(AskHandlingTest, NoTerminalRunningStillAnswers)
{
    auto client = postHeld(event("permission-request"));
    center->leaveToTerminal(shownID(0));
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->body(), "{}");
    EXPECT_TRUE(workspace->broughtForward.isEmpty());
}

TEST_F(AskHandlingTest, NoticeIsAnsweredAtOnceAndShownAsInformation)
{
    // A notice gets its empty reply immediately, yet stays listed as an info ask with a card
    // shown.
    EXPECT_EQ(postAnswered(event("notification")), "{}");
    ASSERT_EQ(center->asks().size(), 1);
    EXPECT_EQ(center->asks().first()->info().kind, AIAskInfo::Kind::info);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].call->caller, "Claude Code ti sta aspettando");
    EXPECT_EQ(shown[0].body, "Claude is waiting for your input");
    // An hour later it is still listed.
    scheduler->advance(3600);
    EXPECT_EQ(center->asks().size(), 1) << "notices have no time-out";
}

// One notice row: the notification type and message sent, and the headline and detail expected on
// the card.
struct NoticeCase
{
    const char *name;
    QByteArray type;
    QByteArray message;
    const char *headline;
    const char *detail;
};

class NoticeTexts : public AskHandlingTest, public ::testing::WithParamInterface<NoticeCase>
{};

TEST_P(NoticeTexts, PickHeadlineAndDetail)
{
    postAnswered(notice("s", GetParam().type, GetParam().message));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].call->caller, QString::fromUtf8(GetParam().headline));
    EXPECT_EQ(shown[0].body, QString::fromUtf8(GetParam().detail));
}

// Elicitation and needs-input types share one headline, and any other type, permission_prompt
// included, falls back to the idle headline. An empty message gets a default detail. The escaped
// line breaks and the space in "a\\n\\n b" collapse to one space, giving "a b".
INSTANTIATE_TEST_SUITE_P(
    Types, NoticeTexts,
    ::testing::Values(
        NoticeCase{"Idle", "idle_prompt", "x", "Claude Code ti sta aspettando", "x"},
        NoticeCase{"Elicitation", "elicitation_dialog", "x", "Claude Code ha bisogno di te", "x"},
        NoticeCase{"NeedsInput", "agent_needs_input", "x", "Claude Code ha bisogno di te", "x"},
        NoticeCase{"UnknownType", "permission_prompt", "x", "Claude Code ti sta aspettando", "x"},
        NoticeCase{"EmptyMessage", "idle_prompt", "", "Claude Code ti sta aspettando", "Aspetta una tua risposta."},
        NoticeCase{"MessageWithBreaks", "idle_prompt", "a\\n\\n b", "Claude Code ti sta aspettando", "a b"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AskHandlingTest, SessionEventsClearOnlyTheirSessionsNotices)
{
    postAnswered(notice("mine"));
    const QUuid id = shownID(0);
    // An event from another session leaves this notice alone. PostToolUse from its own session
    // removes it and ends its card.
    EXPECT_EQ(postAnswered(sessionEvent("PostToolUse", "other")), "{}");
    EXPECT_EQ(center->asks().size(), 1);
    EXPECT_EQ(postAnswered(sessionEvent("PostToolUse", "mine")), "{}");
    EXPECT_TRUE(center->asks().isEmpty());
    EXPECT_EQ(ended, QList<QUuid>{id});
}

TEST_F(AskHandlingTest, NewNoticeOfASessionReplacesItsOlderOne)
{
    postAnswered(notice("s", "idle_prompt", "first"));
    // A second notice from the same session replaces the first instead of adding one. It still
    // shows a new card, so shown has two entries.
    postAnswered(notice("s", "idle_prompt", "second"));
    ASSERT_EQ(center->asks().size(), 1);
    EXPECT_EQ(center->asks().first()->info().detail, "second");
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(AskHandlingTest, HeldRequestGoesAheadOfANotice)
{
    // A permission behind an idle notice used to wait unseen until its 280 s ran out.
    postAnswered(notice("s"));
    const QUuid noticeID = shownID(0);
    // The held permission is shown in front of the notice, which now counts as queued behind it.
    auto client = postHeld(permission("s", "make"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].call->ask->kind, AIAskInfo::Kind::permission);
    EXPECT_EQ(center->queued(), 1);

    center->allow(shownID(1));
    ASSERT_TRUE(client->waitClosed());
    EXPECT_EQ(client->body(), AskReplies::allow().toUtf8());
    ASSERT_EQ(shown.size(), 3) << "the notice comes back once the request is answered";
    // The notice comes back with its original id, and no card is ended along the way.
    EXPECT_EQ(shownID(2), noticeID);
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(AskHandlingTest, HeldAsksSurviveStopAndSessionEnd)
{
    auto client = postHeld(permission("s", "make"));
    // None of Stop, SessionEnd or UserPromptSubmit drops a held ask from that session.
    postAnswered(sessionEvent("Stop", "s"));
    postAnswered(sessionEvent("SessionEnd", "s"));
    postAnswered(sessionEvent("UserPromptSubmit", "s"));
    EXPECT_EQ(center->asks().size(), 1);
}

TEST_F(AskHandlingTest, LockedScreenAnswersAtOnceAndQueuesNothing)
{
    // With the screen locked, each ask-creating event is answered with an empty object, and
    // nothing is listed or shown.
    screenUnlocked = false;
    EXPECT_EQ(postAnswered(event("permission-request")), "{}");
    EXPECT_EQ(postAnswered(event("notification")), "{}");
    EXPECT_EQ(postAnswered(event("ask-user-question")), "{}");
    EXPECT_TRUE(center->asks().isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(AskHandlingTest, SessionEventsAreHandledWhileLocked)
{
    postAnswered(notice("s"));
    screenUnlocked = false;
    // Session events are still handled while locked, so Stop clears the notice posted before
    // locking.
    postAnswered(sessionEvent("Stop", "s"));
    EXPECT_TRUE(center->asks().isEmpty());
}

// One row of unusable question input: the tool_input JSON and the detail the resulting info ask
// should carry.
struct UnusableQuestionCase
{
    const char *name;
    QByteArray input;
    const char *detail;
};

class UnusableQuestions : public AskHandlingTest, public ::testing::WithParamInterface<UnusableQuestionCase>
{};

TEST_P(UnusableQuestions, BecomeInformationAnsweredAtOnce)
{
    // Builds a permission request for the question tool with the row's tool_input spliced in as
    // raw JSON.
    EXPECT_EQ(
        postAnswered(
            R"({"hook_event_name":"PermissionRequest","session_id":"s","tool_name":"AskUserQuestion","tool_input":)"
            + GetParam().input + "}"),
        "{}");
    ASSERT_EQ(center->asks().size(), 1);
    const AIAskInfo &info = center->asks().first()->info();
    // An unusable list becomes an info ask answered at once. Its detail is the first question's
    // text when that is a string, or else a default.
    EXPECT_EQ(info.kind, AIAskInfo::Kind::info);
    EXPECT_EQ(info.headline, "Claude Code ha una domanda");
    EXPECT_EQ(info.detail, QString::fromUtf8(GetParam().detail));
    EXPECT_FALSE(info.questionsJSON);
}

// One option without a label spoils the whole list, though the first question's text still serves
// as detail. An empty array, a non-array, a non-string first question and a null input all fall
// back to the default detail.
INSTANTIATE_TEST_SUITE_P(
    Inputs, UnusableQuestions,
    ::testing::Values(
        UnusableQuestionCase{
            "OptionWithoutLabel",
            R"({"questions":[{"question":"Prima?","options":[{"label":"A"}]},{"question":"Seconda?","options":[{"description":"d"}]}]})",
            "Prima?"},
        UnusableQuestionCase{"EmptyArray", R"({"questions":[]})", "Ha una domanda per te."},
        UnusableQuestionCase{"NotAnArray", R"({"questions":"Prima?"})", "Ha una domanda per te."},
        UnusableQuestionCase{"FirstWithoutText", R"({"questions":[{"question":5}]})", "Ha una domanda per te."},
        UnusableQuestionCase{"NoInput", "null", "Ha una domanda per te."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AskHandlingTest, UnknownEventsChangeNothing)
{
    postAnswered(notice("s"));
    // An unhandled event name, a missing name and a non-string name all get an empty reply and
    // leave the notice in place.
    EXPECT_EQ(postAnswered(R"({"hook_event_name":"PreToolUse","session_id":"s"})"), "{}");
    EXPECT_EQ(postAnswered(R"({"session_id":"s"})"), "{}");
    EXPECT_EQ(postAnswered(R"({"hook_event_name":5,"session_id":"s"})"), "{}");
    EXPECT_EQ(center->asks().size(), 1);
}

TEST_F(AskHandlingTest, RootWorkingFolderGivesASlashProject)
{
    // A cwd of / gives / as the project.
    postAnswered(R"({"hook_event_name":"Notification","cwd":"/","message":"m"})");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Claude Code \u00B7 /"));
    postAnswered(R"({"hook_event_name":"Notification","session_id":"x","message":"m"})");
    // With no cwd the title has no project part. card() rebuilds the card of any listed ask, not
    // only the shown one.
    EXPECT_EQ(center->card(*center->asks().last()).title, "Claude Code");
}

TEST_F(AskHandlingTest, QueuedCountsTheAsksBehindTheShownOne)
{
    EXPECT_EQ(center->queued(), 0);
    // The shown ask is not counted, so two more held requests make two queued.
    auto a = postHeld(permission("s", "a"));
    EXPECT_EQ(center->queued(), 0);
    auto b = postHeld(permission("s", "b"));
    auto c = postHeld(permission("s", "c"));
    EXPECT_EQ(center->queued(), 2);
}

TEST_F(AskHandlingTest, TappingTheCardDependsOnTheKind)
{
    workspace->running = {"com.apple.Terminal"};
    auto held = postHeld(event("permission-request"));
    // Tapping a permission card only brings the terminal forward; the client stays held.
    center->activate(shownID(0));
    EXPECT_EQ(workspace->broughtForward, QStringList{"com.apple.Terminal"});
    EXPECT_FALSE(held->closed);
    center->allow(shownID(0));

    auto question = postHeld(event("ask-user-question"));
    // Tapping a question card expands its panel, and dismissing it replies with no decision.
    center->activate(shownID(1));
    EXPECT_TRUE(center->asks().first()->isExpanded());
    center->dismiss(shownID(1));
    ASSERT_TRUE(question->waitClosed());
    EXPECT_EQ(question->body(), "{}");

    postAnswered(event("notification"));
    // Tapping a notice removes it.
    center->activate(shownID(2));
    EXPECT_TRUE(center->asks().isEmpty());
}

TEST_F(AskHandlingTest, InstalledAgentIconIsUsed)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    FixtureAppCatalog catalog;
    catalog.install({"com.anthropic.claudefordesktop", "Claude", image});
    // An installed icon for the agent's bundle takes the place of the tinted symbol. The shared
    // catalogue is set back to null right after posting so later tests do not see it.
    AppCatalog::setShared(&catalog);
    postAnswered(event("notification"));
    AppCatalog::setShared(nullptr);
    ASSERT_NE(shown[0].icon.asImage(), nullptr);
    EXPECT_EQ(*shown[0].icon.asImage(), image);
}

} // namespace
