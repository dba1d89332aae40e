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
