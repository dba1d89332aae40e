#include "PanelsTestSupport.h"

namespace {

constexpr quint64 terminalWindow = 0x1400007;

class AskKeyboardTest : public PanelsTest
{
protected:
    // A card on show and the pointer on it, as after a click on the question's free-text row.
    void pointAtTheCard()
    {
        showCard();
        pointer.send(PointerEventType::moved, desktop(blob().center()));
    }
};

} // namespace

// Used to go wrong: the centre's keyboard requests reached nobody, so the question's free-text
// field never got the keyboard; and giving it back did not name the window that had it.
TEST_F(AskKeyboardTest, TypingBorrowsTheKeyboardAndGivesItBackToTheWindowThatHadIt)
{
    startPanels();
    ASSERT_TRUE(ask->onKeyboard) << "the controller installs the centre's keyboard hook";
    pointAtTheCard();
    activeWindow.active = terminalWindow;

    ask->onKeyboard(true, true);
    EXPECT_TRUE(main().allowsKey());
    EXPECT_FALSE(main().ignoresMouseEvents());
    // The window manager no longer names a window while the notch has the keyboard; a second
    // request keeps the window noted first.
    activeWindow.active.reset();
    ask->onKeyboard(true, true);

    ask->onKeyboard(false, true);
    EXPECT_FALSE(main().allowsKey());
    EXPECT_EQ(activeWindow.activations, QList<quint64>{terminalWindow});
    // A reply that ends later gives nothing back: the keyboard was already returned.
    ask->onKeyboard(false, true);
    EXPECT_EQ(activeWindow.activations, QList<quint64>{terminalWindow});
}

TEST_F(AskKeyboardTest, LeavingToTheTerminalReleasesTheKeyboardWithoutGivingItBack)
{
    startPanels();
    pointAtTheCard();
    activeWindow.active = terminalWindow;
    ask->onKeyboard(true, true);
    ask->onKeyboard(false, false);
    EXPECT_FALSE(main().allowsKey());
    EXPECT_TRUE(activeWindow.activations.isEmpty()) << "the terminal comes forward instead";
    // The window noted is forgotten with the release.
    ask->onKeyboard(true, true);
    ask->onKeyboard(false, true);
    EXPECT_EQ(activeWindow.activations, QList<quint64>{terminalWindow});
}

// Used to go wrong: a click outside the card while typing a reply or an answer ended it and then
// activated the window noted before the notch took the keyboard, taking the focus from the window
// the user had just clicked. Any other end still hands the keyboard back.
TEST_F(AskKeyboardTest, AClickOutsideTheCardEndsTypingWithoutBringingAnotherWindowForward)
{
    constexpr quint64 editorWindow = 0x1200003;
    const QPointF outside(-30, 0);
    struct Case
    {
        const char *name;
        bool clickOutside;
        QList<quint64> activations;
    };
    const Case cases[] = {
        {"a click outside", true, {}},
        {"an end by other means", false, {editorWindow}},
    };
    startPanels();
    workspace->addApplication({300, QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, false});
    workspace->setFrontmost(300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        activeWindow.activations.clear();
        // A reply being typed.
        pointAtTheCard();
        const QRectF b = blob();
        model().setReplyingID(model().current()->id());
        model().storeReplyState(ReplyState::editing());
        activeWindow.active = editorWindow;
        controller->takeKeyboard();
        ASSERT_TRUE(main().allowsKey());
        ASSERT_TRUE(controller->appBeforeReply());
        if (c.clickOutside) {
            pointer.send(PointerEventType::leftDown, desktop({b.left() + outside.x(), b.center().y()}));
            pointer.send(PointerEventType::leftUp);
        } else {
            model().endReply(false);
        }
        EXPECT_FALSE(model().isReplying());
        EXPECT_FALSE(main().allowsKey());
        EXPECT_EQ(activeWindow.activations, c.activations) << "the reply";
        if (c.clickOutside)
            EXPECT_FALSE(controller->appBeforeReply()) << "the noted application is forgotten";

        // An answer being typed into a question of the agent.
        activeWindow.activations.clear();
        AIAskInfo info;
        info.kind = AIAskInfo::Kind::question;
        AIAskPending *held = ask->add(info, nullptr);
        pointAtTheCard();
        activeWindow.active = editorWindow;
        ask->setTyping(held->id(), true);
        ASSERT_TRUE(main().allowsKey());
        if (c.clickOutside) {
            pointer.send(PointerEventType::leftDown, desktop({blob().left() + outside.x(), blob().center().y()}));
            pointer.send(PointerEventType::leftUp);
        } else {
            ask->endTyping();
        }
        EXPECT_FALSE(held->isTyping());
        EXPECT_FALSE(main().allowsKey());
        EXPECT_EQ(activeWindow.activations, c.activations) << "the answer";
        ask->dismiss(held->id());
    }
}

TEST_F(AskKeyboardTest, NoKeyboardWhileTheScreenIsLocked)
{
    startPanels();
    pointAtTheCard();
    activeWindow.active = terminalWindow;
    controller->screenDidLock();
    ask->onKeyboard(true, true);
    EXPECT_FALSE(main().allowsKey());
    ask->onKeyboard(false, true);
    EXPECT_TRUE(activeWindow.activations.isEmpty());
}

// Used to go wrong: the centre's canShow was never installed, so a permission request was held on
// the notch of a locked screen until its 280 s ran out.
TEST_F(ControllerTest, AsksAreShownOnlyWhileTheScreenIsUnlocked)
{
    NotchController &c = make();
    c.start();
    EXPECT_TRUE(ask->canShow());
    c.screenDidLock();
    EXPECT_FALSE(ask->canShow());
    c.screenDidUnlock();
    EXPECT_TRUE(ask->canShow());
}

// Used to go wrong: the sharing state never reached the card views, and the 2 s re-check had no
// caller.
TEST_F(ControllerTest, ASharedScreenHidesCardTextUnderTheSwitch)
{
    ScriptedScreenCastWatch *cast = nullptr;
    addSources = [&cast](NotchControllerSources &s) { s.screenCast = own(cast, std::make_unique<ScriptedScreenCastWatch>()); };
    NotchController &c = make();
    c.start();
    ASSERT_TRUE(cast->started);
    CardTextMasking &masking = CardTextMasking::shared();
    EXPECT_FALSE(masking.sharingHidesText());

    struct Step
    {
        const char *name;
        std::function<void()> change;
        bool hidden;
    };
    const QList<Step> steps = {
        {"the meeting shares its screen", [&] { meetings->setSharing(true); }, true},
        {"the share ends", [&] { meetings->setSharing(false); }, false},
        {"the desktop casts the screen", [&] { cast->setCasting(true); }, true},
        {"the switch goes off", [&] { defaults->set(QStringLiteral("hideTextWhileSharing"), false); }, false},
        {"the meeting shares under the switch off", [&] { meetings->setSharing(true); }, false},
        {"the switch comes back on", [&] { defaults->set(QStringLiteral("hideTextWhileSharing"), true); }, true},
        {"the cast ends, the meeting still shares", [&] { cast->setCasting(false); }, true},
        {"the meeting's share ends too", [&] { meetings->setSharing(false); }, false},
    };
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(masking.sharingHidesText(), step.hidden) << step.name;
        EXPECT_EQ(masking.maskedBody(QStringLiteral("Ci vediamo alle 5")),
                  step.hidden ? CardTextMasking::hiddenTextLabel() : QStringLiteral("Ci vediamo alle 5"))
            << step.name;
    }
}

TEST_F(ControllerTest, TheMeetingsShareIsReadBeforeACardAndEveryTwoSecondsWhileItHidesText)
{
    NotchController &c = make();
    c.start();
    model().post(NotchNotification(QStringLiteral("App"), QStringLiteral("Titolo"), QStringLiteral("Testo"),
                                   NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white)));
    EXPECT_GE(meetings->sharingChecks, 1) << "read before the card shows";

    meetings->setSharing(true);
    const int before = meetings->sharingChecks;
    scheduler->advance(6.1);
    EXPECT_EQ(meetings->sharingChecks, before + 3);
    meetings->setSharing(false);
    scheduler->advance(6);
    EXPECT_EQ(meetings->sharingChecks, before + 3) << "no re-reading once the share ended";
}
