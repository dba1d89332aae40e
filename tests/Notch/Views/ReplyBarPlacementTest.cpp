/*
 * Tests the reply bar that stands under a notch card when the card cannot answer in its own reply
 * row. ReplyBarSlot::isPresent is checked as a pure rule. The fixture then builds a NotchModel on
 * virtual time, loads NotchRootView into a shown window, drives the model through show, beginReply
 * and endReply, and reads items back by object name. In turn the tests check placement, the fade
 * in and out, the bar's prompt and state, keyboard focus, and sending through the installed
 * ReplyActions.
 */
#include "Messaging/ReplyViewHost.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/NotchFrame.h"
#include "Notch/Views/ReplyBarSlot.h"
#include "Platform/MotionPreference.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace {

// Builds a WhatsApp chat with a reply target; fill lets a case change the notification before it
// is returned.
NotchNotification replyBarChat(std::function<void(NotchNotification &)> fill = {})
{
    NotchNotification n(QStringLiteral("WhatsApp"), QStringLiteral("Anna Rossi"), QStringLiteral("Ci vediamo alle otto?"),
                        NotchNotification::Icon::symbol(QStringLiteral("message.fill"), QColor(37, 211, 102)));
    n.reply = ReplyTarget{ReplyTarget::WhatsApp{QStringLiteral("393331234567")}, QStringLiteral("Anna Rossi"), false};
    if (fill)
        fill(n);
    return n;
}

// A chat that carries a meeting link: the card shows its join chip, so it can't answer inline.
NotchNotification replyBarChatWithLink()
{
    return replyBarChat([](NotchNotification &n) {
        n.join = MeetingJoin{QUrl(QStringLiteral("https://zoom.us/j/123")), MeetingJoin::Service::zoom};
    });
}

} // namespace

TEST(ReplyBarSlot, StandsUnderACardThatHasNoReplyRowOfItsOwn)
{
    struct Case
    {
        const char *name;
        NotchNotification card;
        bool replying;
        bool lockLayout;
        bool present;
    };
    // Together the cases give the rule: the bar is present only while replying to a card that has
    // a reply target but cannot answer inline, either because the lock layout is on or because the
    // card carries a meeting link.
    const Case cases[] = {
        {"a chat card answers inline", replyBarChat(), true, false, false},
        {"a chat card in the lock layout has no reply row", replyBarChat(), true, true, true},
        {"a chat with a meeting link can't answer inline", replyBarChatWithLink(), true, false, true},
        {"not being answered", replyBarChatWithLink(), false, false, false},
        {"not being answered, lock layout", replyBarChat(), false, true, false},
        {"no reply target", replyBarChat([](NotchNotification &n) { n.reply.reset(); }), true, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplyBarSlot::isPresent(c.card, c.replying, c.lockLayout), c.present) << c.name;
}

class ReplyBarPlacementTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Full motion is set so the bar's fade and slide have frames in between to observe.
        MotionPreference::setReduced(false);
        ReplyActions actions;
        // The send action records each text in sent, so the typing test can count the sends.
        actions.send = [this](const QString &text) { sent << text; };
        ReplyViewHost::setActions(actions);

        NotchGeometry g;
        g.notchSize = QSizeF(185, 32);
        g.hasHardwareNotch = true;
        g.panelSize = QSizeF(480, 220);
        g.backingScale = 2;
        // The model runs on the test's scheduler, so its clock moves as the test calls advance.
        model = std::make_unique<NotchModel>(g, nullptr, *scheduler);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Quillanthor\nNotchRootView { live: false }",
                          QUrl(QStringLiteral("qrc:/test/ReplyBarRoot.qml")));
        root = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setProperty("model", QVariant::fromValue(static_cast<QObject *>(model.get())));
        frame = root->property("frame").value<NotchFrame *>();
        ASSERT_TRUE(frame);
        // In a window, so the bar's field can take the keyboard.
        window = std::make_unique<QQuickWindow>();
        window->resize(480, 220);
        root->setParentItem(window->contentItem());
        // Parenting root to the window as a QObject makes window.reset() in TearDown delete the
        // view too.
        root->setParent(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window, and with it the root view that reads the model, is destroyed before the
        // model.
        window.reset();
        model.reset();
        // Clearing the actions keeps a later test from calling into this fixture's sent list after
        // the fixture is gone.
        ReplyViewHost::setActions({});
        VirtualTimeTest::TearDown();
    }

    // Puts n up as the shown card, retargets and sets its content springs, wakes the model and
    // then settles.
    void show(const NotchNotification &n)
    {
        model->setCurrent(n);
        model->setPhase(NotchModel::Phase::shown);
        model->retargetCardSprings();
        model->setSpring(NotchSpring::contentOpacity, 1, 0.3, 1);
        model->setSpring(NotchSpring::contentScale, 1, 0.3, 1);
        model->wake();
        settle();
    }
    void settle()
    {
        // Two seconds of virtual time let the springs finish; refresh then reads the new state
        // into the frame.
        scheduler->advance(2);
        frame->refresh();
    }
    QQuickItem *item(const char *name) const { return root->findChild<QQuickItem *>(QString::fromUtf8(name)); }
    QQuickItem *bar() const
    {
        QQuickItem *slot = item("replyBarSlot");
        // The bar is the slot's loaded item, or null when there is no slot or it holds nothing.
        return slot ? slot->property("item").value<QQuickItem *>() : nullptr;
    }
    QRectF sceneRect(QQuickItem *i) const { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }

    QQmlEngine engine;
    std::unique_ptr<NotchModel> model;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *root = nullptr;
    NotchFrame *frame = nullptr;
    QStringList sent;
};

// The bar takes the card's last 44 pt, the card's full width, under the card view; it slides
// down from 8 pt above while fading in, and leaves the same way.
TEST_F(ReplyBarPlacementTest, ACardThatCannotAnswerInlineGetsTheBarUnderIt)
{
    show(replyBarChatWithLink());
    // Measured before replying, so the test can show the card grows by exactly the bar's 44.
    const double baseHeight = frame->cardSize().height();
    EXPECT_FALSE(bar());

    ASSERT_TRUE(model->beginReply(ReplyMode::text));
    // At 0.05 s the bar is part way through its entrance.
    scheduler->advance(0.05);
    frame->refresh();
    QQuickItem *barFrame = item("replyBarFrame");
    ASSERT_TRUE(barFrame && bar());
    EXPECT_EQ(bar()->objectName(), QStringLiteral("replyBar"));
    EXPECT_GT(barFrame->opacity(), 0);
    EXPECT_LT(barFrame->opacity(), 1) << "fading in";
    const double entering = barFrame->y();

    settle();
    EXPECT_DOUBLE_EQ(frame->cardSize().height(), baseHeight + 44);
    EXPECT_DOUBLE_EQ(barFrame->opacity(), 1);
    EXPECT_LT(entering, barFrame->y()) << "it comes down into place";
    // The bar started no more than 8 pt above its resting place.
    EXPECT_GE(entering, barFrame->y() - 8);
    QQuickItem *cardView = item("frontCard");
    ASSERT_TRUE(cardView);
    const QRectF card = sceneRect(cardView);
    const QRectF strip = sceneRect(bar());
    EXPECT_DOUBLE_EQ(card.height(), baseHeight) << "the card view keeps its own height";
    // The strip's left edge lines up with the card, its top sits at the card's bottom, it spans
    // the frame's full card width, and it is 44 tall.
    EXPECT_EQ(strip, QRectF(card.left(), card.bottom(), frame->cardSize().width(), 44));
    EXPECT_EQ(frame->cardClip().bottom(), strip.bottom()) << "the blob holds the bar";
    EXPECT_EQ(bar()->property("prompt").toString(), QStringLiteral("Rispondi a Anna Rossi su WhatsApp…"));
    EXPECT_FALSE(bar()->property("inline").toBool());

    model->setReplyState(ReplyState::sending());
    EXPECT_EQ(bar()->property("state").toInt(), 1) << "the bar shows the model's reply state";

    model->endReply(false);
    scheduler->advance(0.05);
    frame->refresh();
    // The slot keeps the bar through its fade-out and drops it once settled.
    EXPECT_TRUE(bar()) << "still fading out";
    EXPECT_LT(barFrame->opacity(), 1);
    settle();
    EXPECT_FALSE(bar());
    EXPECT_FALSE(barFrame->isVisible());
}

TEST_F(ReplyBarPlacementTest, AChatCardAnswersInlineUnlessTheLockLayoutIsOn)
{
    show(replyBarChat());
    ASSERT_TRUE(model->beginReply(ReplyMode::text));
    settle();
    EXPECT_FALSE(bar()) << "the chat card's own reply row answers";
    EXPECT_DOUBLE_EQ(sceneRect(item("frontCard")).height(), frame->cardSize().height());

    model->setLockLayout(true, 82);
    model->retargetCardSprings();
    settle();
    ASSERT_TRUE(bar()) << "the lock layout's card has no reply row";
    EXPECT_DOUBLE_EQ(sceneRect(bar()).height(), 44);
    EXPECT_DOUBLE_EQ(sceneRect(bar()).width(), frame->cardSize().width());
}

// Return in the field sends the draft once through the installed reply set; another card's bar
// starts empty.
TEST_F(ReplyBarPlacementTest, TypedTextIsSentOnceAndANewCardStartsEmpty)
{
    show(replyBarChatWithLink());
    ASSERT_TRUE(model->beginReply(ReplyMode::text));
    settle();
    QQuickItem *first = bar();
    ASSERT_TRUE(first);
    QQuickItem *field = first->findChild<QQuickItem *>(QStringLiteral("replyField"));
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus()) << "the field took the keyboard";
    // A QByteArray built from the literal holds its six characters without the terminator, and
    // each is typed as one key click.
    for (const char c : QByteArray("a dopo"))
        QTest::keyClick(window.get(), c);
    EXPECT_EQ(first->property("draft").toString(), QStringLiteral("a dopo"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(sent, QStringList{QStringLiteral("a dopo")});

    // The next card replaces this one and is answered before the old bar has faded out.
    model->setCurrent(replyBarChatWithLink());
    // Only 0.05 s pass, so the first card's bar is still fading when the next reply begins.
    scheduler->advance(0.05);
    frame->refresh();
    ASSERT_TRUE(model->beginReply(ReplyMode::text));
    settle();
    QQuickItem *second = bar();
    ASSERT_TRUE(second);
    // The draft does not carry over to the new card, and changing the card sent nothing more.
    EXPECT_EQ(second->property("draft").toString(), QString()) << "a new card's bar has an empty draft";
    EXPECT_EQ(sent.size(), 1);
}
