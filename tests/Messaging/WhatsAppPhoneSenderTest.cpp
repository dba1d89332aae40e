#include "Messaging/ReplyNote.h"
#include "Messaging/WhatsAppPhoneSender.h"
#include "MessagingTesting.h"

#include <QJsonArray>

namespace {

class PhoneSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The only element is a focused text area with id "field", so typeLater can target it.
        // Resetting the note lets each test see only what its own send wrote.
        desk.loadWhatsApp(R"({"AXFocusedUIElement": {"id": "field", "AXRole": "AXTextArea", "AXValue": ""}})");
        setLastReplyNote("nessuna risposta inviata");
    }

    // Runs the sender to its end on the virtual clock.
    std::optional<QString> send(const QString &text, const QString &phone = QStringLiteral("393331112222"))
    {
        // Starts as "unanswered", so a sender that never reports leaves that failure. start marks
        // the virtual time that key timings are measured from.
        auto failure = std::make_shared<std::optional<QString>>(QStringLiteral("unanswered"));
        start = desk.clock.uptime();
        sendWhatsAppReplyByPhone(text, phone, desk.editor(), desk.services(), failure);
        desk.clock.advance(30);
        return *failure;
    }
    // WhatsApp shows `text` in its field `after` seconds from now.
    void typeLater(double after, const QString &text)
    {
        desk.clock.after(after, [this, text] {
            desk.tree.applyEffect(QJsonObject{{"set", "AXValue"}, {"value", text}, {"target", "field"}});
        });
    }

    MessagingDesk desk;
    double start = 0;
};

TEST(WhatsAppSendUrl, EncodesTheTextAndAcceptsOnlyDigitsAsThePhone)
{
    EXPECT_EQ(whatsAppSendUrl("ciao & a presto", "393331112222"),
              "whatsapp://send?phone=393331112222&text=ciao%20%26%20a%20presto");
    // Encoding keeps '~', '.', '_' and '-' and escapes the rest, with è as its two UTF-8 bytes. A
    // leading '+' on the phone is dropped.
    EXPECT_EQ(whatsAppSendUrl("è+#?=/~._-", "+39333"), "whatsapp://send?phone=39333&text=%C3%A8%2B%23%3F%3D%2F~._-");
    // Used to go wrong: the phone went into the URL unencoded, so "1&text=x" replaced the reply.
    for (const char *phone : {"", "+", "1&text=x", "39 333", "++39", "39333#"})
        EXPECT_EQ(whatsAppSendUrl("ciao", phone), std::nullopt) << phone;
}

TEST_F(PhoneSenderTest, SeesTheTextAndPressesReturnOnce)
{
    desk.workspace.setFrontmost(MessagingDesk::whatsAppPid);
    typeLater(0.5, "ciao & a presto");
    EXPECT_EQ(send("ciao & a presto"), std::nullopt);
    ASSERT_EQ(desk.workspace.openedUrls.size(), 1);
    EXPECT_EQ(desk.workspace.openedUrls.first().toString(QUrl::FullyEncoded),
              "whatsapp://send?phone=393331112222&text=ciao%20%26%20a%20presto");
    const QList<FakeKeyPoster::Press> presses = desk.keys.presses();
    ASSERT_EQ(presses.size(), 1) << "one key-down and key-up pair";
    EXPECT_EQ(presses.first().keyCode, 36);
    EXPECT_EQ(presses.first().flags, 0u);
    EXPECT_EQ(desk.workspace.requests(), QStringList{"activate 300"}) << "the editor gets the focus back";
    EXPECT_TRUE(lastReplyNote().endsWith(" s (testo visto nel campo)")) << lastReplyNote().toStdString();
}

TEST_F(PhoneSenderTest, AnUnreadableFieldIsWaitedForThenReturnIsPressed)
{
    desk.workspace.setFrontmost(MessagingDesk::whatsAppPid);
    // Nothing ever fills the field, so the sender waits out its fixed limit and presses anyway.
    // The note says why.
    EXPECT_EQ(send("ciao"), std::nullopt);
    const QList<FakeKeyPoster::Press> presses = desk.keys.presses();
    ASSERT_EQ(presses.size(), 1);
    EXPECT_NEAR(presses.first().uptime - start, 2.56, 0.01) << "WhatsApp was running: the field limit is 2.5 s";
    EXPECT_EQ(lastReplyNote(), "WhatsApp: inviato in 2.9 s (attesa fissa, campo non leggibile)");
}

TEST_F(PhoneSenderTest, AnotherApplicationInFrontCancelsTheReturn)
{
    desk.workspace.setFrontmost(MessagingDesk::whatsAppPid);
    // WhatsApp loses the front after one second, while the sender is still watching the field, so
    // it fails instead of pressing.
    desk.clock.after(1.0, [this] { desk.workspace.setFrontmost(MessagingDesk::editorPid); });
    EXPECT_EQ(send("ciao"), "Invio annullato: WhatsApp non è più davanti");
    EXPECT_TRUE(desk.keys.presses().isEmpty());
    EXPECT_EQ(lastReplyNote(), "WhatsApp: non più davanti, Invio non premuto");
}

TEST_F(PhoneSenderTest, WhatsAppThatNeverComesForwardFailsAfterItsLimit)
{
    // Without WhatsApp in the workspace nothing comes forward, so the sender fails after its wait
    // limit and presses nothing.
    desk.workspace.removeApplication(MessagingDesk::whatsAppPid);
    EXPECT_EQ(send("ciao"), "WhatsApp non si è aperto");
    EXPECT_TRUE(desk.keys.presses().isEmpty());
    EXPECT_EQ(lastReplyNote(), "WhatsApp: non è venuto davanti");
}

TEST_F(PhoneSenderTest, RefusesWithoutTrustOrWithABadPhone)
{
    desk.tree.setTrusted(false);
    EXPECT_EQ(send("ciao"), "Serve il permesso Accessibilità per premere Invio");
    EXPECT_EQ(lastReplyNote(), "WhatsApp: manca l'Accessibilità");
    desk.tree.setTrusted(true);
    setLastReplyNote("prima");
    // A bad phone is refused before any URL is opened, and the earlier note stays as it was.
    EXPECT_EQ(send("ciao", "39&x"), "Testo non valido");
    EXPECT_EQ(lastReplyNote(), "prima");
    EXPECT_TRUE(desk.workspace.openedUrls.isEmpty());
}

TEST_F(PhoneSenderTest, TheProbeIsSixteenCharactersWithEmojiCountedOnce)
{
    // "👍🏽" is two scalars and four code units, one character.
    const QString text = QStringLiteral("  \U0001F44D\U0001F3FD") + QStringLiteral("abcdefghijklmno") + "XYZ";
    desk.workspace.setFrontmost(MessagingDesk::whatsAppPid);
    // Leading spaces are not part of the probe, which is the emoji plus fifteen letters. A field
    // showing only that much already counts as the text seen.
    typeLater(0.2, QStringLiteral("\U0001F44D\U0001F3FDabcdefghijklmno"));
    EXPECT_EQ(send(text), std::nullopt);
    EXPECT_TRUE(lastReplyNote().endsWith("(testo visto nel campo)")) << lastReplyNote().toStdString();
}

} // namespace
