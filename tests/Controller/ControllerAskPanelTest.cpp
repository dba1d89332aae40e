#include "ControllerTestSupport.h"

namespace {

NotchNotification askPanelTestQuestionCard(const QUuid &id)
{
    NotchNotification card(QStringLiteral("Claude Code"), QStringLiteral("Domanda"), QString(),
                           NotchNotification::Icon::symbol(QStringLiteral("questionmark"), Qt::white));
    card.kind = NotchNotification::Kind::call;
    IncomingCall call;
    call.id = id;
    AIAskInfo info;
    info.kind = AIAskInfo::Kind::question;
    call.ask = info;
    card.call = call;
    return card;
}

// The ask centre measures an open question panel and reports its size; the controller hands it
// to the model, so the shown call card takes the panel's size and gives it back on close. Before,
// nothing listened and an open panel kept the call card's size.
TEST_F(ControllerTest, AnOpenQuestionPanelsSizeReachesTheShownCard)
{
    NotchController &c = make();
    c.start();
    ASSERT_TRUE(ask->onResize);
    const QUuid id = QUuid::createUuid();
    ask->onShow(askPanelTestQuestionCard(id));
    scheduler->advance(1);
    ASSERT_TRUE(model().current().has_value());
    const QSizeF callSize = model().cardSize(*model().current());

    ask->onResize(id, QSizeF(460, 372));
    ASSERT_TRUE(model().askExpanded().has_value());
    EXPECT_EQ(model().askExpanded()->id, id);
    EXPECT_EQ(model().cardSize(*model().current()), QSizeF(460, 372));

    ask->onResize(QUuid::createUuid(), std::nullopt);
    EXPECT_EQ(model().cardSize(*model().current()), QSizeF(460, 372)) << "another ask's close changes nothing";

    ask->onResize(id, std::nullopt);
    EXPECT_FALSE(model().askExpanded().has_value());
    EXPECT_EQ(model().cardSize(*model().current()), callSize);
}

} // namespace
