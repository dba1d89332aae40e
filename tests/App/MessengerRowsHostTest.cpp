/*
 * Checks how the settings host's per-service messenger rows reflect a page session and how each
 * row's buttons drive that session. The fixture gives the controller a WhatsApp PageWebMessenger
 * over scripted pages from `maker` and a Telegram NoWebMessenger, then builds a
 * ControllerSettingsHost over that controller. Each poll queues one scripted answer on the page
 * made most recently and then asks the session to poll. The tests run ordered tables of steps on
 * one session, checking the row's badge, code image, page button, failure hint, session status and
 * change signal after each step.
 */
#include "App/ControllerSettingsHost.h"
#include "Controller/ControllerTestSupport.h"
#include "Messaging/PageWebMessenger.h"
#include "Messaging/ScriptedMessengerPage.h"

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

namespace {

// A small code picture as the page hands it over: a PNG data URL.
QImage messengerRowsCode(QColor ink)
{
    // Draws a 48×48 white square with two 16×16 blocks of `ink` in opposite corners, so two calls
    // with different inks give images that compare unequal, which the "a fresh code" step relies
    // on.
    QImage code(48, 48, QImage::Format_ARGB32);
    code.fill(Qt::white);
    QPainter painter(&code);
    painter.fillRect(4, 4, 16, 16, ink);
    painter.fillRect(28, 28, 16, 16, ink);
    return code;
}

// Wraps the image as the page's JSON answer: the PNG bytes go base64 into a data URL under
// "image", with "state" set to "qr". The steps then compare the row's "qrImage" with the original
// `code`.
MessengerPage::ScriptResult messengerRowsQrAnswer(const QImage &code)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    code.save(&buffer, "PNG");
    return {true, QStringLiteral(R"({"state":"qr","image":"data:image/png;base64,%1"})")
                      .arg(QString::fromLatin1(png.toBase64()))};
}

// A successful script result whose text is `json` as given, for states that carry no image.
MessengerPage::ScriptResult messengerRowsAnswer(const char *json)
{
    return {true, QString::fromUtf8(json)};
}

// The settings host over a controller whose WhatsApp session is a real page session on scripted
// pages, and whose Telegram session is the plain one a build without a web engine makes.
class MessengerRowsHostTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // The hook runs when make() builds the controller, so it has to be set before makeHost().
        // `session` keeps a raw pointer while ownership of the page session moves into the
        // sources, and the base fixture's whatsApp and telegram pointers are cleared alongside.
        addSources = [this](NotchControllerSources &s) {
            auto page = std::make_unique<PageWebMessenger>(WebMessenger::Service::whatsApp, WebMessengerService::whatsApp(),
                                                           maker, *defaults, *scheduler);
            session = page.get();
            s.whatsAppWeb = std::move(page);
            s.telegramWeb = std::make_unique<NoWebMessenger>(WebMessenger::Service::telegram);
            whatsApp = nullptr;
            telegram = nullptr;
        };
    }
    void TearDown() override
    {
        // The host is dropped before the base teardown because it was built over the controller
        // and defaults that the base fixture owns.
        host.reset();
        ControllerTest::TearDown();
    }
    ControllerSettingsHost &makeHost()
    {
        // make() builds the controller through the addSources hook set in SetUp; the power sources
        // are scripted.
        host = std::make_unique<ControllerSettingsHost>(make(), defaults.get(), nullptr,
                                                        std::make_unique<ScriptedPowerSources>());
        return *host;
    }
    // Returns the entry of webMessengers() whose "service" matches. An unknown service gives an
    // empty map, so every value read from it is the default: an empty string or false.
    QVariantMap row(const QString &service) const
    {
        for (const QVariant &entry : host->webMessengers())
            if (entry.toMap().value("service").toString() == service)
                return entry.toMap();
        return {};
    }
    // One poll of the session that reads `answer` (the prime script after "ready" finds none).
    void poll(const MessengerPage::ScriptResult &answer)
    {
        // maker.last is the page made most recently, so a poll needs a page to exist already; the
        // first test asserts maker.made is 1 before it polls. The answer is queued before pollOnce
        // reads it.
        maker.last->answers << answer;
        session->pollOnce();
    }

    // Makes the session's scripted pages and records the last page made, how many were made, and
    // which sign-ins were forgotten.
    ScriptedMessengerPageMaker maker;
    // Owned by the controller's sources, so it is only valid while the controller lives.
    PageWebMessenger *session = nullptr;
    std::unique_ptr<ControllerSettingsHost> host;
};

TEST_F(MessengerRowsHostTest, TheRowShowsTheSessionsStatusCodeFailureAndPageAndFollowsEachChange)
{
    // The enabled key is set before the host and controller are made, so that start() brings the
    // session up and makes its first page.
    defaults->set(QStringLiteral("whatsAppWebEnabled"), true);
    ControllerSettingsHost &h = makeHost();
    // The controller takes the session's status hook for itself when it starts the session.
    controller->start();
    ASSERT_EQ(maker.made, 1);
    EXPECT_EQ(row("whatsApp").value("badgeText").toString(), "Caricamento…");
    EXPECT_TRUE(row("whatsApp").value("qrBlock").toBool()) << "loading with the key on: the code is on its way";

    const QImage firstCode = messengerRowsCode(Qt::black);
    const QImage secondCode = messengerRowsCode(Qt::darkBlue);
    struct Step
    {
        const char *name;
        std::function<void()> act;
        const char *badge;
        QImage code;
        const char *pageButton;
        const char *failureHint;
        bool changes;
    };
    // The steps run in order on one session, and each starts from the state the previous one left.
    // An empty QImage means no code is shown. Only the second step, which repeats the first code,
    // expects no webMessengersChanged; every other step expects one.
    const QList<Step> steps{
        {"the page shows a code", [&] { poll(messengerRowsQrAnswer(firstCode)); }, "Da collegare", firstCode,
         "Mostra la pagina", "", true},
        {"the same code again", [&] { poll(messengerRowsQrAnswer(firstCode)); }, "Da collegare", firstCode,
         "Mostra la pagina", "", false},
        {"a fresh code", [&] { poll(messengerRowsQrAnswer(secondCode)); }, "Da collegare", secondCode,
         "Mostra la pagina", "", true},
        {"the page asks for the password", [&] { poll(messengerRowsAnswer(R"({"state":"password"})")); },
         "Serve la password", {}, "Mostra la pagina", "", true},
        {"the page button shows the page", [&] { h.toggleMessengerPage(QStringLiteral("whatsApp")); },
         "Serve la password", {}, "Nascondi", "", true},
        {"the page button hides it", [&] { h.toggleMessengerPage(QStringLiteral("whatsApp")); }, "Serve la password",
         {}, "Mostra la pagina", "", true},
        {"the page fails to load", [&] { maker.last->onLoadFailed(QStringLiteral("Rete assente")); }, "Errore", {},
         "Mostra la pagina", "WhatsApp Web non si è caricato: Rete assente", true},
        {"the page is signed in", [&] { poll(messengerRowsAnswer(R"({"state":"ready","api":true})")); }, "", {},
         "Mostra la pagina", "", true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // A fresh spy for each step counts only that step's signals.
        QSignalSpy changed(&h, &SettingsHost::webMessengersChanged);
        step.act();
        const QVariantMap shown = row("whatsApp");
        EXPECT_EQ(shown.value("badgeText").toString(), QString::fromUtf8(step.badge));
        EXPECT_EQ(shown.value("qrImage").value<QImage>(), step.code);
        EXPECT_EQ(shown.value("pageButton").toString(), QString::fromUtf8(step.pageButton));
        EXPECT_EQ(shown.value("failureHint").toString(), QString::fromUtf8(step.failureHint));
        // This checks only whether any signal came, not how many.
        EXPECT_EQ(changed.count() > 0, step.changes);
    }
    // After the signed-in step the row reads as ready, and the WhatsApp bundle id is not among the
    // hidden ones.
    EXPECT_TRUE(row("whatsApp").value("ready").toBool());
    EXPECT_FALSE(h.hiddenAppBundleIDs().contains(QStringLiteral("net.whatsapp.whatsapp")));
}

TEST_F(MessengerRowsHostTest, TheRowsButtonsActOnTheSession)
{
    ControllerSettingsHost &h = makeHost();
    const QString service = QStringLiteral("whatsApp");
    struct Case
    {
        const char *name;
        std::function<void()> act;
        WebMessenger::Status status;
        int pagesMade;
        bool keyOn;
        bool pageVisible;
        QStringList forgotten;
    };
    // The cases run in order and share the session's state. pagesMade counts every page made so
    // far, so it is 2 from the retry case on.
    const QList<Case> cases{
        {"Collega… turns the key on and starts", [&] { h.connectMessenger(service); }, WebMessenger::Status::loading,
         1, true, false, {}},
        {"Mostra la pagina shows the page", [&] { h.showMessengerPage(service); }, WebMessenger::Status::loading, 1,
         true, true, {}},
        {"Nascondi hides it", [&] { h.hideMessengerPage(service); }, WebMessenger::Status::loading, 1, true, false,
         {}},
        {"Riprova after a failure stops and starts a fresh page",
         [&] {
             // A load failure moves the session to failed. A failing ASSERT here only ends the
             // lambda; the loop still checks the case's expectations.
             maker.last->onLoadFailed(QStringLiteral("Rete assente"));
             ASSERT_EQ(session->status(), WebMessenger::Status::failed);
             h.retryMessenger(service);
             // The page the retry made has loaded only the service's home URL.
             EXPECT_EQ(maker.last->loads, QList<QUrl>{WebMessengerService::whatsApp().home});
         },
         WebMessenger::Status::loading, 2, true, false, {}},
        {"Scollega switches off and forgets the sign-in", [&] { h.disconnectMessenger(service); },
         WebMessenger::Status::off, 2, false, false, {QStringLiteral("whatsapp")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(session->status(), c.status);
        EXPECT_EQ(maker.made, c.pagesMade);
        EXPECT_EQ(defaults->platformBool(QStringLiteral("whatsAppWebEnabled")), c.keyOn);
        // The page is cast to the scripted type the maker makes; a null page counts as not
        // visible.
        const auto *page = static_cast<const ScriptedMessengerPage *>(session->page());
        EXPECT_EQ(page && page->visible, c.pageVisible);
        EXPECT_EQ(session->isPageShown(), c.pageVisible);
        EXPECT_EQ(maker.forgotten, c.forgotten);
    }
    // After disconnect the session holds no page, yet its row still offers to connect.
    EXPECT_EQ(session->page(), nullptr);
    EXPECT_TRUE(row(service).value("connects").toBool());
}

TEST_F(MessengerRowsHostTest, ARefusedSessionAndAGoneControllerReadAsOff)
{
    ControllerSettingsHost &h = makeHost();
    const QString telegram = QStringLiteral("telegram");
    // Telegram's NoWebMessenger takes connect, show and retry without making any page session; of
    // these, the check below sees only the enabled key changed.
    h.connectMessenger(telegram);
    h.showMessengerPage(telegram);
    h.retryMessenger(telegram);
    EXPECT_EQ(defaults->value("telegramWebEnabled"), QJsonValue(true));
    QVariantMap shown = row(telegram);
    EXPECT_EQ(shown.value("badgeText").toString(), "Non collegato");
    EXPECT_TRUE(shown.value("connects").toBool());
    EXPECT_FALSE(shown.value("qrBlock").toBool());
    // The Telegram desktop bundle id stays in the hidden list.
    EXPECT_TRUE(h.hiddenAppBundleIDs().contains(QStringLiteral("org.telegram.desktop")));

    h.connectMessenger(QStringLiteral("whatsApp"));
    // With the controller gone, both rows read as not connected, and disconnect acts on nothing:
    // the WhatsApp key that connect turned on stays true.
    controller.reset();
    for (const QString &service : {QStringLiteral("whatsApp"), telegram}) {
        SCOPED_TRACE(qPrintable(service));
        shown = row(service);
        EXPECT_EQ(shown.value("badgeText").toString(), "Non collegato");
        EXPECT_FALSE(shown.value("qrBlock").toBool());
        h.disconnectMessenger(service);
    }
    EXPECT_EQ(defaults->value("whatsAppWebEnabled"), QJsonValue(true)) << "no controller, nothing to act on";
}

} // namespace
