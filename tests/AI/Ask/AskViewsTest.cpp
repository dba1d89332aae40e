/*
 * Tests the view-side models against a live ask centre. SetUp points AIAskActions at the fixture's
 * centre and TearDown resets it. AIAskCardModel reads its text from a CardLayout holding a shown
 * card, and AIQuestionPanelModel drives answers and typing for one pending ask. Some tests build
 * pending asks directly with heldQuestion to check sizing and text handling without the HTTP path.
 */
#include "AI/Ask/AIAskActions.h"
#include "AI/Ask/AIAskCardModel.h"
#include "AI/Ask/AIQuestionPanelModel.h"
#include "AI/Ask/AskReplies.h"
#include "AskCenterFixture.h"

#include <QJsonArray>

namespace {
// Same shape as the handling tests' permission body, with a fixed command and an app folder as
// cwd.
QByteArray askViewsPermission(const QByteArray &session)
{
    return R"({"hook_event_name":"PermissionRequest","session_id":")" + session
        + R"(","cwd":"/home/dev/app","tool_name":"Bash","tool_input":{"command":"ls"}})";
}

AIAskInfo askViewsQuestion(QList<AIQuestion> questions)
{
    AIAskInfo info;
    info.kind = AIAskInfo::Kind::question;
    info.headline = QStringLiteral("Claude Code ha una domanda");
    info.questions = std::move(questions);
    return info;
}

// Adds one option per label, each with an empty description.
AIQuestion askViewsChoice(bool multi, QStringList labels, const QString &text = QStringLiteral("Quali test?"))
{
    AIQuestion q;
    q.question = text;
    q.multiSelect = multi;
    for (const QString &label : labels)
        q.options.append({label, QString()});
    return q;
}
} // namespace

class AskViewsTest : public AskCenterTest
{
protected:
    void SetUp() override
    {
        AskCenterTest::SetUp();
        enable();
        AIAskActions::shared().setCenter(center.get());
    }
    void TearDown() override
    {
        AIAskActions::shared().setCenter(nullptr);
        AskCenterTest::TearDown();
    }

    std::unique_ptr<AIAskPending> heldQuestion(AIAskInfo info)
    {
        // Builds the ask directly at the scheduler's current time, rather than through a posted
        // request.
        return std::make_unique<AIAskPending>(std::move(info), nullptr, scheduler->now(), 0);
    }
};

TEST_F(AskViewsTest, PermissionCardEyebrowAndConsentiReachTheHeldClient)
{
    // Three held permissions leave one shown and two queued, which the eyebrow shows as +2.
    auto first = postHeld(askViewsPermission("s1"));
    auto second = postHeld(askViewsPermission("s2"));
    auto third = postHeld(askViewsPermission("s3"));
    ASSERT_FALSE(shown.isEmpty());
    CardLayout layout;
    layout.setCard(shown.first());
    AIAskCardModel card;
    card.setLayout(&layout);
    EXPECT_EQ(card.eyebrow(), QStringLiteral("Claude Code · app · Chiede il permesso · +2"));
    EXPECT_EQ(card.kind(), int(AIAskInfo::Kind::permission));
    // Permission cards cannot be closed.
    EXPECT_FALSE(card.closable());

    // Allowing through the shared actions reaches only the first client; the others stay held.
    AIAskActions::shared().allow(card.askId()); // "Consenti"
    ASSERT_TRUE(first->waitClosed());
    EXPECT_EQ(first->body(), AskReplies::allow().toUtf8());
    EXPECT_FALSE(second->closed);
}

TEST_F(AskViewsTest, EyebrowRules)
{
    using Kind = AIAskInfo::Kind;
    struct Row
    {
        const char *name;
        std::optional<Kind> kind;
        int queued;
        QString expected;
    };
    // A question shows its headline alone, and an info ask shows the title with its queued count.
    // With no kind only the title shows, and a zero count adds nothing.
    const QList<Row> rows = {
        {"question shows its headline", Kind::question, 0, QStringLiteral("Ha una domanda")},
        {"notice shows the title", Kind::info, 1, QStringLiteral("Claude Code · app · +1")},
        {"no ask at all", std::nullopt, 0, QStringLiteral("Claude Code · app")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AIAskCardModel::eyebrowText(row.kind, QStringLiteral("Claude Code · app"),
                                              QStringLiteral("Ha una domanda"), row.queued),
                  row.expected);
    }
}

TEST_F(AskViewsTest, WithoutTheCentreActionsDoNothing)
{
    // With no centre set, queries return zero and null, and actions are ignored.
    AIAskActions::shared().setCenter(nullptr);
    EXPECT_EQ(AIAskActions::shared().queued(), 0);
    EXPECT_EQ(AIAskActions::shared().pending(QUuid::createUuid().toString()), nullptr);
    AIAskActions::shared().allow(QUuid::createUuid().toString()); // nothing to reach, nothing breaks
}

TEST_F(AskViewsTest, MultipleChoiceSendsTicksInOptionOrderThenTheTrimmedText)
{
    auto client = postHeld(event("ask-user-question"));
    AIAskPending *ask = center->asks().first();
    center->setExpanded(ask->id(), true);
    // Answering the first step moves on to the multiple-choice second question.
    center->answer(ask->id(), QStringLiteral("SQLite")); // to the multiple-choice step
    ASSERT_EQ(ask->step(), 1);

    AIQuestionPanelModel panel;
    panel.setPending(ask);
    EXPECT_EQ(panel.stepText(), QStringLiteral("2/3"));
    EXPECT_TRUE(panel.multi());
    EXPECT_FALSE(panel.hasPickedAnswer());
    // Ticks tapped out of order are sent in option order, followed by the trimmed typed text:
    // "Unità, Integrazione, e2e".
    panel.tap(1); // Integrazione
    panel.tap(0); // Unità
    center->setTyping(ask->id(), true);
    panel.setOtherText(QStringLiteral("   \n "));
    // Blank typed text may still be sent because ticks are picked.
    EXPECT_TRUE(panel.canSendTyped()); // ticks alone may be sent from the box
    panel.setOtherText(QStringLiteral("  e2e\n"));
    // Plain Return is handled, sending the answer and advancing the step.
    EXPECT_TRUE(panel.handleReturn(Qt::NoModifier));
    EXPECT_EQ(ask->step(), 2);
    EXPECT_EQ(ask->answers().value(QStringLiteral("Quali test aggiungo?")), QStringLiteral("Unità, Integrazione, e2e"));
}

TEST_F(AskViewsTest, BlankTextSendsNothing)
{
    // A single-choice question with no options and blank text has nothing to send, so submitTyped
    // leaves the step and the centre's asks unchanged.
    auto pending = heldQuestion(askViewsQuestion({askViewsChoice(false, {})}));
    AIQuestionPanelModel panel;
    panel.setPending(pending.get());
    pending->setTyping(true);
    pending->setOtherText(QStringLiteral(" \n\t "));
    EXPECT_FALSE(panel.canSendTyped());
    EXPECT_FALSE(panel.hasPickedAnswer());
    int asksBefore = int(center->asks().size());
    panel.submitTyped();
    EXPECT_EQ(int(center->asks().size()), asksBefore);
    EXPECT_EQ(pending->step(), 0);
}

TEST_F(AskViewsTest, ReturnKeys)
{
    auto pending = heldQuestion(askViewsQuestion({askViewsChoice(false, {})}));
    AIQuestionPanelModel panel;
    panel.setPending(pending.get());
    pending->setTyping(true);
    pending->setOtherText(QStringLiteral("riga"));
    // Return with Alt is not handled and leaves the text as is. With Shift it is handled by
    // inserting a newline.
    EXPECT_FALSE(panel.handleReturn(Qt::AltModifier)); // left to the field
    EXPECT_EQ(pending->otherText(), QStringLiteral("riga"));
    EXPECT_TRUE(panel.handleReturn(Qt::ShiftModifier));
    EXPECT_EQ(pending->otherText(), QStringLiteral("riga\n"));
}

TEST_F(AskViewsTest, PanelSizeMetrics)
{
    using Panel = AIQuestionPanelModel;
    // No current question.
    auto none = heldQuestion(askViewsQuestion({}));
    // With no current question the panel takes the minimum, 460×150.
    EXPECT_EQ(Panel::panelSize(*none), QSizeF(460, 150));

    // The free-text part while typing with an empty field counts 88.
    auto empty = heldQuestion(askViewsQuestion({askViewsChoice(false, {}, QStringLiteral("Nome?"))}));
    const double question = Panel::textHeight(QStringLiteral("Nome?"), 420, 16, QFont::DemiBold);
    empty->setTyping(true);
    // Height sums the question text height, fixed gaps and 88 for the empty typing field, then
    // rounds up and keeps at least 150.
    EXPECT_EQ(Panel::panelSize(*empty).height(), std::max(150.0, std::ceil(question + 1 + 10 + 8 + 48 + 88 + 10)));

    // Multiple choice adds 40 only when not typing.
    auto multi = heldQuestion(askViewsQuestion({askViewsChoice(true, {QStringLiteral("A")}, QStringLiteral("Q"))}));
    auto single = heldQuestion(askViewsQuestion({askViewsChoice(false, {QStringLiteral("A")}, QStringLiteral("Q"))}));
    // Multiple choice adds 40 when not typing, and the two sizes match while typing.
    EXPECT_EQ(Panel::panelSize(*multi).height() - Panel::panelSize(*single).height(), 40);
    multi->setTyping(true);
    single->setTyping(true);
    EXPECT_EQ(Panel::panelSize(*multi).height(), Panel::panelSize(*single).height());

    // Long lists clamp; the panel scrolls the rest.
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("Opzione %1").arg(i);
    auto longList = heldQuestion(askViewsQuestion({askViewsChoice(false, many)}));
    // Thirty options clamp the height to 372. Typing 4096 characters then gives only 376, so the
    // typing field is capped as well.
    EXPECT_EQ(Panel::panelSize(*longList), QSizeF(460, 372));
    longList->setTyping(true);
    longList->setOtherText(QString(4096, QLatin1Char('x')));
    EXPECT_EQ(Panel::panelSize(*longList), QSizeF(460, 376));
}
