/*
 * Builds the reply QML views (ReplyStyleActions, ReactionRow and ReplyBar) in a real window and
 * drives them with property changes, key clicks and mouse clicks. SetUp installs global
 * ReplyActions and a haptic object that all append to one log, so each test compares the exact
 * ordered list of taps, starts, sends, cancels and reactions. TearDown resets those globals and
 * the motion preference so no test leaks into the next. Timed focus is checked against the virtual
 * scheduler. The state property is set as a plain integer: the cases use 0 for editing, 1 for
 * sending, 2 for sent and 3 for failed.
 */
#include "Messaging/ReplyViewHost.h"
#include "Messaging/ReplyViewStyle.h"
#include "Notch/Views/CardStyle.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Items a Repeater makes have no QObject parent: the item tree is searched instead.
QQuickItem *replyViewsItemNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // The search is depth-first over child items, and the first match in tree order wins.
    for (QQuickItem *item : root->childItems()) {
        if (QQuickItem *found = replyViewsItemNamed(item, name))
            return found;
    }
    return nullptr;
}

// Every press a reply view makes, in order, with the haptic tap among them.
struct ReplyViewsLog
{
    // Entries are "tap", "start", "send:" followed by the exact text, "cancel", "startReactions",
    // and "react:" followed by the emoji.
    QStringList calls;
};

class ReplyViewsTap final : public HapticFeedback
{
public:
    explicit ReplyViewsTap(ReplyViewsLog &log) : m_log(log) {}
    // The pattern is ignored; only the tap itself and its place among the actions are recorded.
    void perform(Pattern) override { m_log.calls << QStringLiteral("tap"); }

private:
    ReplyViewsLog &m_log;
};

NotchNotification replyViewsCard(ReplyTarget::Service service)
{
    // Only the reply target varies between cards. Its name is always Anna Rossi and it is never a
    // group, so callers that need a group change those fields afterwards.
    NotchNotification card(QStringLiteral("WhatsApp"), QStringLiteral("Anna Rossi"), QStringLiteral("Ci vediamo?"),
                           NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
    card.reply = ReplyTarget{service, QStringLiteral("Anna Rossi"), false};
    return card;
}

class ReplyViewsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        engine.addImportPath(QStringLiteral("qrc:/"));
        ReplyActions actions;
        // Each action only logs, so a test sees exactly which calls a view makes and in what
        // order.
        actions.start = [this] { log.calls << QStringLiteral("start"); };
        actions.send = [this](const QString &text) { log.calls << QStringLiteral("send:") + text; };
        actions.cancel = [this] { log.calls << QStringLiteral("cancel"); };
        actions.startReactions = [this] { log.calls << QStringLiteral("startReactions"); };
        actions.react = [this](const QString &emoji) { log.calls << QStringLiteral("react:") + emoji; };
        ReplyViewHost::setActions(actions);
        // Reactions start out not ready, so each test that needs them has to turn them on.
        ReplyViewHost::setReactionsReady(false);
        // CardStyle takes ownership of the haptic object, which refers to the fixture's log.
        // TearDown replaces it with nullptr before the log is destroyed.
        CardStyle::setHapticFeedback(std::make_unique<ReplyViewsTap>(log));
        MotionPreference::setReduced(false);
    }
    void TearDown() override
    {
        // Destroying the window also destroys the item it owns, before the globals that item used
        // are reset.
        window.reset();
        ReplyViewHost::setActions({});
        ReplyViewHost::setReactionsReady(false);
        CardStyle::setHapticFeedback(nullptr);
        MotionPreference::setReduced(false);
        VirtualTimeTest::TearDown();
    }

    QQuickItem *make(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        // QtQuick and the module are imported for every snippet, so callers pass only the
        // component itself.
        component.setData("import QtQuick\nimport Quillanthor\n" + qml, QUrl(QStringLiteral("qrc:/test/Reply.qml")));
        QObject *object = component.create();
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item)
            return nullptr;
        // Shown in a window, so the field can take the keyboard.
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 120);
        // setParentItem puts the item on screen, while setParent makes the window own it and
        // delete it with itself.
        item->setParentItem(window->contentItem());
        item->setParent(window.get());
        window->show();
        // Key and mouse events are only delivered once the window is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return item;
    }
    QQuickItem *child(QQuickItem *root, const char *name)
    {
        QQuickItem *found = replyViewsItemNamed(root, QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void typeText(const QString &text)
    {
        // QChar::toLatin1 gives 0 for characters outside Latin-1, so only plain ASCII-range text
        // can be typed this way.
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    void click(QQuickItem *item)
    {
        // The click lands at the item's centre, mapped into scene coordinates and rounded to whole
        // pixels.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    QQmlEngine engine;
    ReplyViewsLog log;
    std::unique_ptr<QQuickWindow> window;
};

// The pill's icon follows the reply: the spinner only while a typed reply is being sent.
TEST_F(ReplyViewsTest, TheSpinnerShowsOnlyWhileATypedReplyIsSending)
{
    // A row built already replying and in the sending state opens at once and shows the spinner in
    // place of the icon.
    QQuickItem *row = make("ReplyStyleActions { width: 344; replying: true; mode: 0; state: 1 }");
    ASSERT_TRUE(row);
    QQuickItem *spinner = child(row, "replyPillSpinner");
    QQuickItem *icon = child(row, "replyPillIcon");
    ASSERT_TRUE(spinner && icon);
    EXPECT_TRUE(row->property("typing").toBool()) << "a row built during a reply opens at once";
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(icon->isVisible());

    struct Case
    {
        const char *name;
        int state;
        const char *draft;
        const char *icon;
    };
    const Case cases[] = {
        {"editing, empty field", 0, "", "arrowshape.turn.up.left.fill"},
        {"editing, only blanks", 0, "  \n ", "arrowshape.turn.up.left.fill"},
        {"editing, something to send", 0, "a dopo", "arrow.up"},
        {"sent", 2, "a dopo", "checkmark"},
        {"failed, draft kept", 3, "a dopo", "arrow.up"},
    };
    // Each case sets the state before the draft. In every case the spinner is hidden and the icon
    // follows ReplyViewRules::pillIcon.
    for (const Case &c : cases) {
        row->setProperty("state", c.state);
        row->setProperty("draft", QString::fromUtf8(c.draft));
        EXPECT_FALSE(spinner->isVisible()) << c.name;
        EXPECT_TRUE(icon->isVisible()) << c.name;
        EXPECT_EQ(icon->property("name").toString(), QLatin1String(c.icon)) << c.name;
    }
    // The loop ends in the failed state, which is not lit; switching to sent lights it.
    EXPECT_FALSE(row->property("lit").toBool()) << "a failure is not lit";
    row->setProperty("state", 2);
    EXPECT_TRUE(row->property("lit").toBool()) << "sent turns the circle green";

    // Sending while the row is closed (no reply on this card) keeps the reply arrow.
    row->setProperty("replying", false);
    row->setProperty("state", 1);
    QCoreApplication::processEvents(); // the row closes a turn later
    EXPECT_FALSE(row->property("typing").toBool());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(icon->property("name").toString(), QStringLiteral("arrowshape.turn.up.left.fill"));
}

TEST_F(ReplyViewsTest, ThePillStartsWithATapAndSendsOnlyWhatCanBeSent)
{
    QQuickItem *row = make("ReplyStyleActions { width: 344 }");
    ASSERT_TRUE(row);
    QQuickItem *pill = child(row, "replyPill");
    ASSERT_TRUE(pill);
    EXPECT_EQ(row->property("tooltip").toString(), QStringLiteral("Rispondi"));
    // A click while not replying plays the tap and then calls start, in that order.
    click(pill);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("tap"), QStringLiteral("start")})) << "the tap comes first";

    log.calls.clear();
    // After replying turns on, the row starts typing only once events are processed, and the
    // tooltip switches to the send wording.
    row->setProperty("replying", true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(row->property("typing").toBool());
    EXPECT_EQ(row->property("tooltip").toString(), QStringLiteral("Invia"));
    row->setProperty("draft", QStringLiteral("   "));
    // press is called as a QML method, bypassing the mouse. A blank draft produces neither a send
    // nor a tap.
    QMetaObject::invokeMethod(row, "press");
    EXPECT_TRUE(log.calls.isEmpty()) << "blanks are never sent, and no tap plays";
    row->setProperty("draft", QStringLiteral(" a dopo "));
    QMetaObject::invokeMethod(row, "press");
    // The surrounding spaces stay in what is sent: the blank check does not trim the draft.
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("send: a dopo ")}) << "sent as typed";
    log.calls.clear();
    // While sending, both press and submit are ignored, so a double activation cannot send twice.
    row->setProperty("state", 1);
    QMetaObject::invokeMethod(row, "press");
    QMetaObject::invokeMethod(row, "submit");
    EXPECT_TRUE(log.calls.isEmpty()) << "nothing is sent twice while sending";
}

TEST_F(ReplyViewsTest, TheFieldTakesTheKeyboardLaterAndEscapeCancelsOnce)
{
    // The same sequence runs with and without reduced motion; make builds a new window on each
    // pass.
    for (const bool reduced : {false, true}) {
        MotionPreference::setReduced(reduced);
        QQuickItem *row = make("ReplyStyleActions { width: 344 }");
        ASSERT_TRUE(row);
        QQuickItem *field = child(row, "replyField");
        ASSERT_TRUE(field);
        row->setProperty("replying", true);
        QCoreApplication::processEvents();
        // Focus arrives 0.45 after replying starts, or 0.08 with reduced motion. Checking 0.01
        // before and 0.01 after pins the delay.
        const double delay = reduced ? 0.08 : 0.45;
        scheduler->advance(delay - 0.01);
        EXPECT_FALSE(field->hasActiveFocus()) << "reduced " << reduced;
        scheduler->advance(0.02);
        EXPECT_TRUE(field->hasActiveFocus()) << "reduced " << reduced;

        typeText(QStringLiteral("ok"));
        EXPECT_EQ(row->property("draft").toString(), QStringLiteral("ok"));
        // Return sends the typed draft and Escape cancels, each logged exactly once.
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(log.calls, (QStringList{QStringLiteral("send:ok"), QStringLiteral("cancel")})) << "reduced " << reduced;
        log.calls.clear();

        // Ending the reply empties the draft at once.
        row->setProperty("replying", false);
        EXPECT_EQ(row->property("draft").toString(), QString());
    }
}

TEST_F(ReplyViewsTest, ReagisciFollowsTheWhatsAppSession)
{
    MotionPreference::setReduced(true); // the button is there at once, to be pressed
    QQuickItem *row = make("ReplyStyleActions { width: 344 }");
    ASSERT_TRUE(row);
    auto *host = row->findChild<ReplyViewHost *>();
    ASSERT_TRUE(host);
    QQuickItem *react = child(row, "reactButton");
    QQuickItem *pill = child(row, "replyPill");
    // A direct WhatsApp target still waits for the session before the react button shows. Until
    // then the pill takes the full width of 344.
    host->setCard(replyViewsCard(ReplyTarget::WhatsApp{QStringLiteral("393331234567")}));
    EXPECT_FALSE(row->property("showsReactButton").toBool()) << "the session is not ready";
    EXPECT_DOUBLE_EQ(pill->width(), 344);
    // setReactionsReady is static, yet the row already built picks up the change.
    ReplyViewHost::setReactionsReady(true);
    EXPECT_TRUE(row->property("showsReactButton").toBool()) << "shown as soon as the session is ready";
    click(react);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("tap"), QStringLiteral("startReactions")}));

    // Telegram hides the button. The prompt uses the card's reply name, Anna Rossi, not the "Anna"
    // given to the Telegram target.
    host->setCard(replyViewsCard(ReplyTarget::Telegram{QStringLiteral("Anna")}));
    EXPECT_FALSE(row->property("showsReactButton").toBool()) << "Telegram has no reactions";
    EXPECT_EQ(row->property("prompt").toString(), QStringLiteral("Rispondi a Anna Rossi su Telegram…"));

    host->setCard(replyViewsCard(ReplyTarget::WhatsAppChat{QStringLiteral("Anna Rossi")}));
    row->setProperty("replying", true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row->property("showsReactButton").toBool()) << "not while typing";
}

TEST_F(ReplyViewsTest, TheReactionRowSendsTheTappedEmojiOnce)
{
    // State 0 with an empty chosen string starts the row idle, with no emoji marked.
    QQuickItem *row = make("ReactionRow { width: 344; height: 44; state: 0; chosen: \"\" }");
    ASSERT_TRUE(row);
    const QString heart = QStringLiteral("\u2764\uFE0F");
    EXPECT_EQ(ReplyViewStyle::emojis().value(1), heart);
    // Each emoji button is named "emoji" followed by the emoji itself.
    QQuickItem *heartButton = child(row, "emoji\u2764\uFE0F");
    QQuickItem *thumbs = child(row, "emoji\U0001F44D");
    ASSERT_TRUE(heartButton && thumbs);
    EXPECT_DOUBLE_EQ(heartButton->height(), 30);
    // Compared as a boolean, this only checks that the heart's left edge is at least 16 from the
    // row's edge.
    EXPECT_DOUBLE_EQ(heartButton->mapToItem(row, QPointF(0, 0)).x() >= 16, true) << "16 pt side margins";

    click(heartButton);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("react:") + heart});
    EXPECT_EQ(row->property("chosen").toString(), heart);

    // The owner turns the reply to sending: the heart spins, the others fade and ignore presses.
    row->setProperty("state", 1);
    EXPECT_TRUE(child(heartButton, "emojiSpinner")->isVisible());
    EXPECT_FALSE(child(thumbs, "emojiSpinner")->isVisible());
    EXPECT_DOUBLE_EQ(thumbs->opacity(), 0.4);
    EXPECT_DOUBLE_EQ(heartButton->opacity(), 1.0);
    // A press on a faded button while sending neither logs anything nor moves chosen.
    click(thumbs);
    EXPECT_EQ(log.calls.size(), 1) << "a press while sending sends nothing";
    EXPECT_EQ(row->property("chosen").toString(), heart) << "and moves no mark";

    // After a failure the row shows the text; back to editing, the mark stays and a new press counts.
    row->setProperty("state", 3);
    row->setProperty("failureText", QStringLiteral("Controlla su WhatsApp: forse non è partito"));
    EXPECT_TRUE(child(row, "reactionFailure")->isVisible());
    EXPECT_FALSE(child(row, "emojiButtons")->isVisible());
    row->setProperty("state", 0);
    EXPECT_FALSE(child(heartButton, "emojiSpinner")->isVisible());
    // Back in editing the spinner is gone, and a press on the thumb is logged as usual.
    click(thumbs);
    EXPECT_EQ(log.calls.last(), QStringLiteral("react:\U0001F44D"));
    row->setProperty("state", 2);
    EXPECT_TRUE(child(row, "reactionSent")->isVisible());
}

TEST_F(ReplyViewsTest, TheInlineRowIsTallerAndHasNoMargins)
{
    // In the inline row, buttons take the row's full height of 40 and the first starts at x 0. The
    // standalone row uses a height of 30 and a side margin of 16.
    QQuickItem *row = make("ReactionRow { width: 344; height: 40; inline: true; state: 0; chosen: \"\" }");
    ASSERT_TRUE(row);
    QQuickItem *first = child(row, "emoji\U0001F44D");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->height(), 40);
    EXPECT_DOUBLE_EQ(first->mapToItem(row, QPointF(0, 0)).x(), 0);
}

TEST_F(ReplyViewsTest, InReactionsModeOnlyTheEmojiRowShows)
{
    // Mode 1 shows only the inline reactions, and the row does not count as typing even while
    // replying.
    QQuickItem *row = make("ReplyStyleActions { width: 344; replying: true; mode: 1; state: 0 }");
    ASSERT_TRUE(row);
    QQuickItem *reactions = child(row, "inlineReactions");
    QQuickItem *controls = child(row, "replyControls");
    ASSERT_TRUE(reactions && controls);
    EXPECT_TRUE(reactions->isVisible());
    EXPECT_FALSE(controls->isVisible());
    EXPECT_FALSE(row->property("typing").toBool());
}

TEST_F(ReplyViewsTest, TheReplyBarSendsNoBlankDraftAndCancelsOnEscape)
{
    QQuickItem *bar = make("ReplyBar { width: 380; height: 44 }");
    ASSERT_TRUE(bar);
    auto *host = bar->findChild<ReplyViewHost *>();
    ASSERT_TRUE(host);
    NotchNotification card = replyViewsCard(ReplyTarget::WhatsAppChat{QStringLiteral("Calcetto")});
    // The card is made a named group, so both the prompt and the sent text use Calcetto with the
    // group wording.
    card.reply->name = QStringLiteral("Calcetto");
    card.reply->isGroup = true;
    host->setCard(card);
    EXPECT_EQ(bar->property("prompt").toString(), QStringLiteral("Rispondi nel gruppo Calcetto…"));

    QQuickItem *field = child(bar, "replyField");
    QQuickItem *send = child(bar, "replySendButton");
    ASSERT_TRUE(field && send);
    // The bar's field takes focus after 0.08: not yet at 0.07, but by 0.09.
    scheduler->advance(0.07);
    EXPECT_FALSE(field->hasActiveFocus());
    scheduler->advance(0.02);
    EXPECT_TRUE(field->hasActiveFocus()) << "the field takes the keyboard 0.08 s after it shows";
    EXPECT_DOUBLE_EQ(send->opacity(), 0.45) << "dimmed while nothing can be sent";

    // Two spaces followed by Return and a click send nothing. The spaces stay in the field, so
    // typing "ok " afterwards sends "  ok ".
    typeText(QStringLiteral("  "));
    QTest::keyClick(window.get(), Qt::Key_Return);
    click(send);
    EXPECT_TRUE(log.calls.isEmpty()) << "a blank draft is never sent";
    typeText(QStringLiteral("ok "));
    EXPECT_DOUBLE_EQ(send->opacity(), 1.0);
    click(send);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("send:  ok "), QStringLiteral("cancel")}));

    // Later states come only from this property: 1 shows the spinner and disables the field, and 2
    // shows the sent text with the group's name.
    bar->setProperty("state", 1);
    EXPECT_TRUE(child(bar, "replySendSpinner")->isVisible());
    EXPECT_FALSE(field->isEnabled()) << "the field is disabled while sending";
    bar->setProperty("state", 2);
    EXPECT_TRUE(child(bar, "replySentText")->isVisible());
    EXPECT_EQ(child(bar, "replySentText")->property("text").toString(), QStringLiteral("Inviato a Calcetto"));
}

} // namespace
