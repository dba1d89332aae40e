/*
 * Checks PageWebMessenger, which drives a messenger web page through pages made by a
 * ScriptedMessengerPageMaker. Polling scripts read the page state (ready, qr, password), running
 * at pollInterval and at the slower readyPollInterval once ready. A send runs one script whose
 * JSON answer becomes an Outcome and a short note. While a send is in flight, polls and unread
 * reads are held back. Load failures retry only for the page that failed, and switching off clears
 * this service's data and stores false in Defaults.
 */
#include "Messaging/PageWebMessenger.h"
#include "Messaging/ScriptedMessengerPage.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
using ScriptedPage = ScriptedMessengerPage;
using ScriptedMaker = ScriptedMessengerPageMaker;

// Wraps JSON text as a successful script result, in the form the page returns one.
MessengerPage::ScriptResult json(const char *text)
{
    return {true, QString::fromUtf8(text)};
}
} // namespace

class PageWebMessengerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Each start takes its page from maker, and page() reaches the last one made.
        session = std::make_unique<PageWebMessenger>(WebMessenger::Service::whatsApp, WebMessengerService::whatsApp(), maker,
                                                     *defaults, *scheduler);
        // Turns the service on in Defaults. The switch-off test checks that setEnabled stores
        // false here.
        defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
    }
    void TearDown() override
    {
        session.reset();
        VirtualTimeTest::TearDown();
    }
    ScriptedPage &page() { return *maker.last; }
    // Starts the session and answers the first poll with state ready, so a send can run.
    void ready()
    {
        session->start();
        page().answers << json(R"({"state":"ready","api":false})");
        session->pollOnce();
        ASSERT_EQ(session->status(), WebMessenger::Status::ready);
    }
    WebMessenger::Outcome send(const MessengerPage::ScriptResult &answer)
    {
        page().answers << answer;
        std::optional<WebMessenger::Outcome> outcome;
        // The scripted page answers at once, so the callback has run by the time send returns. A
        // missing outcome becomes failed with empty text.
        session->send(QStringLiteral("ciao"), QStringLiteral("Anna"), std::nullopt, [&](const WebMessenger::Outcome &o) { outcome = o; });
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(WebMessenger::Outcome::failed({}));
    }

    ScriptedMaker maker;
    std::unique_ptr<PageWebMessenger> session;
};

TEST_F(PageWebMessengerTest, StartsOnceAndPollsSlowerWhenReady)
{
    session->start();
    // A second start while running makes no new page.
    session->start();
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(page().loads, QList<QUrl>{WebMessengerService::whatsApp().home});
    // start may run scripts of its own, so only the growth after each poll interval is compared.
    const qsizetype first = page().scripts.size();
    scheduler->advance(PageWebMessenger::pollInterval);
    EXPECT_EQ(page().scripts.size(), first + 1);
    page().answers << json(R"({"state":"ready"})");
    // Each poll runs one script, and a ready answer switches to readyPollInterval.
    scheduler->advance(PageWebMessenger::pollInterval);
    EXPECT_EQ(session->status(), WebMessenger::Status::ready);
    const qsizetype atReady = page().scripts.size();
    // One tick short of readyPollInterval runs nothing, and the final tick runs the next poll.
    scheduler->advance(PageWebMessenger::readyPollInterval - 1);
    EXPECT_EQ(page().scripts.size(), atReady);
    scheduler->advance(1);
    EXPECT_EQ(page().scripts.size(), atReady + 1);
}

TEST_F(PageWebMessengerTest, ReadsEverySendAnswerIntoAnOutcomeAndANote)
{
    ready();
    struct Case
    {
        const char *name;
        MessengerPage::ScriptResult answer;
        WebMessenger::Outcome outcome;
        const char *note;
    };
    // The step picks the outcome kind, and the detail follows "·" in the note. "typed" is
    // uncertain with empty text. A missing step or a non-object answer fails with "?". A script
    // error fails as a page error, and the note carries the JavaScript message.
    const QList<Case> cases{
        {"typed without detail", json(R"({"step":"typed"})"), WebMessenger::Outcome::uncertain({}), "typed"},
        {"sent by the button", json(R"({"step":"sent","detail":"pulsante"})"), WebMessenger::Outcome::sent(), "sent · pulsante"},
        {"no step", json(R"({"detail":"x"})"), WebMessenger::Outcome::failed(QStringLiteral("?")), "? · x"},
        {"not a map", json("[1]"), WebMessenger::Outcome::failed(QStringLiteral("?")), "?"},
        {"unconfirmed", json(R"({"step":"unconfirmed","detail":"il campo non si è svuotato"})"),
         WebMessenger::Outcome::uncertain(QStringLiteral("il campo non si è svuotato")), "unconfirmed · il campo non si è svuotato"},
        {"script error", {false, QStringLiteral("TypeError: x")}, WebMessenger::Outcome::failed(QStringLiteral("errore della pagina")),
         "errore JavaScript: TypeError: x"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(send(c.answer), c.outcome) << c.name;
        EXPECT_EQ(session->lastNote(), QString::fromUtf8(c.note)) << c.name;
        EXPECT_FALSE(session->isBusy()) << c.name;
    }
    // The send script ends by calling itself with the chat name, the text and an empty third
    // argument, each as a quoted string.
    EXPECT_TRUE(page().scripts.last().contains(QStringLiteral("})(\"Anna\", \"ciao\", \"\");")));
}

TEST_F(PageWebMessengerTest, BusySendsHoldPollsAndPageReads)
{
    ready();
    // holdNext keeps the next script's answer until held() is called, so the send stays in flight.
    page().holdNext = true;
    std::optional<WebMessenger::Outcome> outcome;
    session->send(QStringLiteral("ciao"), QStringLiteral("Anna"), std::nullopt, [&](const WebMessenger::Outcome &o) { outcome = o; });
    EXPECT_TRUE(session->isBusy());
    const qsizetype scripts = page().scripts.size();
    // While busy, pollOnce and unreadChats both run no script.
    session->pollOnce();
    std::optional<std::optional<QSet<QString>>> unread;
    session->unreadChats([&](const std::optional<QSet<QString>> &keys) { unread = keys; });
    EXPECT_EQ(page().scripts.size(), scripts) << "no poll, no read while a send runs";
    ASSERT_TRUE(unread.has_value());
    // unreadChats still answers at once, with nullopt for unknown.
    EXPECT_FALSE(unread->has_value()) << "unknown, not an empty set";
    page().held(json(R"({"step":"sent"})"));
    EXPECT_EQ(outcome, WebMessenger::Outcome::sent());
    EXPECT_FALSE(session->isBusy());
}

TEST_F(PageWebMessengerTest, QrAnswersWithoutAPictureStillAskForALink)
{
    session->start();
    // An image field that yields no picture leaves qrImage null, yet the qr state alone sets
    // needsLink. The rect is only 20 wide.
    page().answers << json(R"({"state":"qr","image":"data:image/png;base64,@@@","rect":{"x":5,"y":5,"w":20,"h":200}})");
    session->pollOnce();
    EXPECT_EQ(session->status(), WebMessenger::Status::needsLink);
    EXPECT_TRUE(session->qrImage().isNull());
    EXPECT_TRUE(page().snapshots.isEmpty()) << "a rectangle of 20 points or less is not photographed";
    page().answers << json(R"({"state":"qr","rect":{"x":10,"y":20,"w":100,"h":100}})");
    session->pollOnce();
    // The snapshot rect grows by 6 on each side: (10, 20, 100, 100) becomes (4, 14, 112, 112).
    EXPECT_EQ(page().snapshots, QList<QRectF>{QRectF(4, 14, 112, 112)});
}

TEST_F(PageWebMessengerTest, APageShownForThePasswordHidesOnceReady)
{
    session->start();
    page().answers << json(R"({"state":"password"})");
    session->pollOnce();
    EXPECT_EQ(session->status(), WebMessenger::Status::needsPassword);
    EXPECT_TRUE(session->isWaiting());
    // Shows the page window, titled with the service name.
    session->showPage();
    EXPECT_EQ(page().shownTitle, QStringLiteral("WhatsApp · Quillanthor"));
    page().answers << json(R"({"state":"ready"})");
    // Reaching ready hides a page that was shown while a password was needed.
    session->pollOnce();
    EXPECT_FALSE(session->isPageShown());
    EXPECT_FALSE(page().visible);
    session->showPage();
    page().answers << json(R"({"state":"ready"})");
    session->pollOnce();
    EXPECT_TRUE(session->isPageShown()) << "a window opened while ready stays";
}

TEST_F(PageWebMessengerTest, FailedLoadsRetryOnlyTheirOwnPage)
{
    session->start();
    // A load failure sets failed, and the diagnostics line quotes the error beside a send history
    // that is still empty.
    page().onLoadFailed(QStringLiteral("Connessione rifiutata"));
    EXPECT_EQ(session->status(), WebMessenger::Status::failed);
    EXPECT_EQ(session->diagnosticsLine(), QStringLiteral("failed(\"Connessione rifiutata\") · ultimo invio: mai usato"));
    // Stop and start come before retryDelay elapses, so the pending retry must not load the
    // current page again.
    session->stop();
    session->start();
    const qsizetype loads = page().loads.size();
    scheduler->advance(PageWebMessenger::retryDelay);
    EXPECT_EQ(page().loads.size(), loads) << "the retry belonged to the page that was stopped";
    EXPECT_EQ(session->status(), WebMessenger::Status::loading);

    // A crash reloads the page once and returns to loading instead of failed.
    page().onCrashed();
    EXPECT_EQ(page().reloads, 1);
    EXPECT_EQ(session->status(), WebMessenger::Status::loading);
}

TEST_F(PageWebMessengerTest, SwitchingOffForgetsOnlyThisService)
{
    ready();
    // Called with no argument, setEnabled switches the service off, clears only the whatsapp data
    // through maker, and stores false.
    session->setEnabled();
    EXPECT_EQ(maker.forgotten, QStringList{QStringLiteral("whatsapp")});
    EXPECT_EQ(session->status(), WebMessenger::Status::off);
    EXPECT_FALSE(defaults->platformBool(QStringLiteral("whatsAppWebEnabled")));
}
