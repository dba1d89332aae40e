#include "ControllerTestSupport.h"

#include "Notifications/ClickThroughServices.h"
#include "Notifications/NotificationClickThrough.h"
#include "Platform/FakeAccessibilityTree.h"

#include <QJsonDocument>

namespace {

constexpr qint32 chatOpenerWhatsAppPid = 700;
constexpr qint32 chatOpenerEditorPid = 300;

// WhatsApp's window with chat rows "Anna" and "Bruno" and Bruno's chat open; pressing Anna's
// row opens hers.
const char *chatOpenerWindow = R"({"trusted": true, "applications": {"700": {"AXFocusedWindow": {
  "AXRole": "AXWindow", "AXPosition": {"point": [0, 0]}, "AXSize": {"size": [1000, 700]},
  "AXChildren": [
    {"AXRole": "AXGroup", "AXChildren": [
      {"id": "row0", "AXRole": "AXButton", "AXTitle": "Anna", "AXPosition": {"point": [0, 100]},
       "AXSize": {"size": [300, 60]}, "onPress": [{"set": "AXTitle", "value": "Anna", "target": "header"}]},
      {"id": "row1", "AXRole": "AXButton", "AXTitle": "Bruno", "AXPosition": {"point": [0, 160]},
       "AXSize": {"size": [300, 60]}, "onPress": [{"set": "AXTitle", "value": "Bruno", "target": "header"}]}]},
    {"id": "header", "AXRole": "AXButton", "AXTitle": "Bruno", "AXPosition": {"point": [330, 10]},
     "AXSize": {"size": [220, 40]}},
    {"id": "field", "AXRole": "AXTextArea", "AXValue": "", "AXPlaceholderValue": "Scrivi un messaggio",
     "AXPosition": {"point": [320, 640]}, "AXSize": {"size": [660, 40]}}]}}}})";

class ControllerChatOpenerTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        AccessibilityTree::setShared(&tree);
        addSources = [](NotchControllerSources &s) { s.sourceOpener = std::make_unique<NotificationClickThrough>(); };
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        AccessibilityTree::setShared(nullptr);
    }

    NotchController &startedWithWhatsApp()
    {
        NotchController &c = make();
        workspace->addApplication({chatOpenerEditorPid, QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), {}, false});
        workspace->addApplication({chatOpenerWhatsAppPid, QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("WhatsApp"), {}, false});
        workspace->installed << QStringLiteral("net.whatsapp.WhatsApp");
        workspace->setFrontmost(chatOpenerEditorPid);
        c.start();
        return c;
    }

    static NotchNotification chatCard(const QString &chat)
    {
        NotchNotification card(QStringLiteral("WhatsApp"), chat, QStringLiteral("ciao"),
                               NotchNotification::Icon::symbol(QStringLiteral("message.fill"), Qt::green));
        card.bundleIdentifier = QStringLiteral("net.whatsapp.WhatsApp");
        card.reply = ReplyTarget{ReplyTarget::WhatsAppChat{chat}, chat, false};
        return card;
    }

    FakeAccessibilityTree tree;
};

} // namespace

TEST_F(ControllerChatOpenerTest, ClickingAWhatsAppChatCardOpensThatChatThroughTheDriver)
{
    ASSERT_TRUE(tree.load(QJsonDocument::fromJson(chatOpenerWindow).object())) << tree.error().toStdString();
    NotchController &c = startedWithWhatsApp();

    c.activateCard(chatCard(QStringLiteral("Anna")));
    scheduler->advance(10);
    EXPECT_EQ(tree.presses(), QStringList{QStringLiteral("row0")}) << "Anna's row, the one chat of that name";
    EXPECT_TRUE(workspace->openedApplications.isEmpty()) << "the exact chat opened: no fallback to the app";
}

TEST_F(ControllerChatOpenerTest, WithoutAReadableWindowTheApplicationOpensInstead)
{
    // As on this desktop: the other application's window can't be read.
    ASSERT_TRUE(tree.load(QJsonDocument::fromJson(chatOpenerWindow).object()));
    tree.setTrusted(false);
    NotchController &c = startedWithWhatsApp();

    c.activateCard(chatCard(QStringLiteral("Anna")));
    scheduler->advance(10);
    EXPECT_TRUE(tree.presses().isEmpty());
    EXPECT_EQ(workspace->openedApplications, QStringList{QStringLiteral("net.whatsapp.WhatsApp")});
}

TEST_F(ControllerChatOpenerTest, TheControllerPutsBackTheOpenersItFound)
{
    ClickThroughServices &before = ClickThroughServices::shared();
    startedWithWhatsApp();
    EXPECT_NE(&ClickThroughServices::shared(), &before);
    controller.reset();
    EXPECT_EQ(&ClickThroughServices::shared(), &before);
}
