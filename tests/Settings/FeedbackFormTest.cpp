/*
 * Checks FeedbackForm against a FeedbackSubmitter that posts to a local HTTPS server, using real
 * sockets and virtual timers. The server parses one HTTP request per socket and answers in the way
 * each test chooses. The submitter trusts the server's certificate only because the fixture adds
 * it. Tests cover when sending is allowed, the seven JSON fields, the reset and the delayed card
 * after success, and the kept fields and footer after each kind of failure. They also cover the 20
 * s timeout, non-HTTPS endpoints and an untrusted server.
 */
#include "Notch/Core/NotchNotification.h"
#include "Settings/FeedbackForm.h"
#include "Settings/FeedbackSubmitter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

namespace {

// A loopback HTTPS server of ours: answers each request with `status`, drops it, or stays silent.
// Its certificate is trusted only by the submitter the test configures.
class LoopbackFormServer : public QObject
{
public:
    // `status` replies with `status` and closes, `drop` aborts the socket, `silence` never
    // replies, and `garbage` writes a non-HTTP line and disconnects.
    enum class Answer { status, drop, silence, garbage };

    LoopbackFormServer()
    {
        // The certificate and key are PEM fixture files. The key is read as RSA.
        QFile certFile(fixturePath(QStringLiteral("feedback/loopback.crt")));
        QFile keyFile(fixturePath(QStringLiteral("feedback/loopback.key")));
        EXPECT_TRUE(certFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly));
        certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificate);
        ssl.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
        // The server does not ask the client for a certificate.
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(ssl);
        // Port 0 lets the system pick a free port, which `url()` reads back.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Accepted sockets are kept so a test can prove no connection was ever made.
                sockets << socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/f/qzvtkrwo").arg(server.serverPort())); }

    // Bytes can arrive in pieces, so they build up in `buffer` until the header and the whole body
    // are there.
    void read(QTcpSocket *socket)
    {
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray head = buffer.left(headerEnd);
        qsizetype length = 0;
        // The header match ignores case. `mid(15)` skips the 15 characters of "content-length:". A
        // request without that header has an empty body.
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The body is `length` bytes after the 4-byte blank line. For example, a header ending at
        // 200 with length 80 needs 284 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        headers = head;
        body = buffer.mid(headerEnd + 4, length);
        // The buffer is cleared so the next request on any socket starts fresh, since one buffer
        // is shared.
        buffer.clear();
        ++requests;
        switch (answer) {
        case Answer::status:
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->flush();
            break;
        case Answer::drop:
            socket->abort();
            break;
        case Answer::garbage:
            socket->write("this is no answer\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case Answer::silence:
            break;
        }
    }

    QSslServer server;
    QSslCertificate certificate;
    QList<QTcpSocket *> sockets;
    Answer answer = Answer::status;
    int status = 204;
    QByteArray buffer, headers, body;
    int requests = 0;
};

class FeedbackFormTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        submitter = std::make_unique<FeedbackSubmitter>(scheduler.get());
        // Only this submitter trusts the loopback certificate, and the untrusted-server test
        // builds a second one without it.
        submitter->addTrustedCertificates({server.certificate});
        form = std::make_unique<FeedbackForm>(*submitter, scheduler.get());
        form->endpoint = [this] { return server.url(); };
        form->closeWindow = [this] { ++closed; };
        form->postCard = [this](const NotchNotification &card) { posted << card; };
        form->appVersion = QStringLiteral("1.4.2");
    }

    void fill()
    {
        form->setKind(FeedbackKind::idea);
        // The email and message carry outer blanks and newlines so tests can check trimming on
        // send and unchanged fields on failure.
        form->setEmail(QStringLiteral("  ada@example.org \n"));
        form->setMessage(QStringLiteral("\n  Il notch è bellissimo.\nDavvero.  \n"));
        form->setAccepted(true);
    }

    // Sends and waits (real time, on the network) for the form to leave `sending`.
    void sendAndWait()
    {
        QSignalSpy spy(form.get(), &FeedbackForm::changed);
        form->send();
        ASSERT_EQ(form->phase(), FeedbackForm::Phase::sending);
        EXPECT_FALSE(form->canSend());
        // Waits up to 10 s of real time, because the HTTPS exchange runs on real sockets, not on
        // the virtual scheduler.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->phase() != FeedbackForm::Phase::sending; }, 10000));
    }

    LoopbackFormServer server;
    std::unique_ptr<FeedbackSubmitter> submitter;
    std::unique_ptr<FeedbackForm> form;
    int closed = 0;
    QList<NotchNotification> posted;
};

TEST_F(FeedbackFormTest, CanSendNeedsAMessageAndTheConsentButNotTheEmail)
{
    // A fresh form has no message and no consent.
    EXPECT_FALSE(form->canSend());
    form->setMessage(QStringLiteral("  \n\t "));
    form->setAccepted(true);
    EXPECT_FALSE(form->canSend()) << "blanks only";
    form->setMessage(QStringLiteral("ciao"));
    EXPECT_TRUE(form->canSend());
    form->setAccepted(false);
    EXPECT_FALSE(form->canSend());
    // `send` without `canSend` must neither change the phase nor reach the server.
    form->send();
    EXPECT_EQ(form->phase(), FeedbackForm::Phase::idle) << "nothing starts without canSend";
    EXPECT_EQ(server.requests, 0);
}

TEST_F(FeedbackFormTest, ConsentSentenceSplitsAroundItsLink)
{
    // The form's own sentence puts the link text at its end, so the third part is empty. Without a
    // link, the whole sentence is the first part.
    EXPECT_EQ(form->consentParts(), (QStringList{"Accetto l'", "informativa sulla privacy", ""}));
    EXPECT_EQ(FeedbackForm::consentParts(QStringLiteral("I accept the [privacy notice](x) here")),
              (QStringList{"I accept the ", "privacy notice", " here"}));
    EXPECT_EQ(FeedbackForm::consentParts(QStringLiteral("Accetto l'informativa sulla privacy")),
              (QStringList{"Accetto l'informativa sulla privacy", "", ""}));
}

TEST_F(FeedbackFormTest, AcceptedMessageSendsSevenTrimmedFieldsThenClosesResetsAndPostsTheCard)
{
    fill();
    sendAndWait();
    ASSERT_EQ(server.requests, 1);
    const QByteArray head = server.headers.toLower();
    EXPECT_TRUE(head.startsWith("post /f/qzvtkrwo "));
    EXPECT_TRUE(head.contains("content-type: application/json"));
    EXPECT_TRUE(head.contains("accept: application/json"));
    // No cookie or authorization header may go out with the request.
    EXPECT_FALSE(head.contains("cookie"));
    EXPECT_FALSE(head.contains("authorization"));

    const QJsonObject sent = QJsonDocument::fromJson(server.body).object();
    // `keys()` returns sorted keys, so this also proves there are exactly these seven fields.
    EXPECT_EQ(sent.keys(), (QStringList{"categoria", "email", "lingua", "macOS", "message", "privacyAccettata",
                                        "versione"}));
    EXPECT_EQ(sent.value("categoria").toString(), "Idee");
    EXPECT_EQ(sent.value("email").toString(), "ada@example.org");
    // Trimming only removes the outer blanks. The inner newline stays.
    EXPECT_EQ(sent.value("message").toString(), QString::fromUtf8("Il notch è bellissimo.\nDavvero."));
    EXPECT_EQ(sent.value("privacyAccettata").toString(), QString::fromUtf8("sì"));
    EXPECT_EQ(sent.value("versione").toString(), "1.4.2");
    EXPECT_FALSE(sent.value("macOS").toString().isEmpty());

    EXPECT_EQ(form->phase(), FeedbackForm::Phase::idle);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(form->message().isEmpty());
    EXPECT_TRUE(form->email().isEmpty());
    EXPECT_FALSE(form->accepted());
    // A reset returns the kind to `bug`, not to the `idea` that was sent.
    EXPECT_EQ(form->kind(), FeedbackKind::bug);

    // The sent card is posted 0.4 s after success, so it is absent at 0.39 s and present at 0.41
    // s.
    scheduler->advance(0.39);
    EXPECT_TRUE(posted.isEmpty());
    scheduler->advance(0.02);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].feedbackSent, FeedbackKind::idea);
}

TEST_F(FeedbackFormTest, RefusedDroppedGarbledOrSilentSubmissionsFailAndKeepEveryField)
{
    struct Case
    {
        const char *name;
        LoopbackFormServer::Answer answer;
        int status;
    };
    const Case cases[] = {{"400", LoopbackFormServer::Answer::status, 400},
                          {"500", LoopbackFormServer::Answer::status, 500},
                          {"302", LoopbackFormServer::Answer::status, 302},
                          {"dropped", LoopbackFormServer::Answer::drop, 0},
                          {"garbage", LoopbackFormServer::Answer::garbage, 0}};
    // Each case reuses the same form, which works because a failure keeps every field and
    // `canSend` stays true.
    for (const Case &c : cases) {
        server.answer = c.answer;
        server.status = c.status;
        fill();
        sendAndWait();
        EXPECT_EQ(form->phase(), FeedbackForm::Phase::failed) << c.name;
        EXPECT_EQ(form->footer(), "Non sono riuscito a inviare: controlla la connessione e riprova.") << c.name;
        EXPECT_EQ(form->kind(), FeedbackKind::idea) << c.name;
        // The untrimmed email shows that failure keeps what the user typed.
        EXPECT_EQ(form->email(), "  ada@example.org \n") << c.name;
        EXPECT_TRUE(form->accepted()) << c.name;
        EXPECT_TRUE(form->canSend()) << c.name;
        EXPECT_EQ(closed, 0) << c.name;
    }
    // Even after failures, no sent card may be posted later.
    scheduler->advance(5);
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(FeedbackFormTest, TwentySecondsOfSilenceFail)
{
    server.answer = LoopbackFormServer::Answer::silence;
    fill();
    form->send();
    // The request reaches the server in real time. The 20 s timeout runs on the virtual scheduler.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests == 1; }, 10000));
    scheduler->advance(19.9);
    EXPECT_EQ(form->phase(), FeedbackForm::Phase::sending);
    // The timeout fires between 19.9 s and 20.1 s, and the failure then settles in real time.
    scheduler->advance(0.2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->phase() == FeedbackForm::Phase::failed; }, 5000));
    EXPECT_EQ(form->message(), QStringLiteral("\n  Il notch è bellissimo.\nDavvero.  \n"));
}

TEST_F(FeedbackFormTest, AnEndpointThatIsNotHttpsSendsNothing)
{
    form->endpoint = [this] {
        QUrl url = server.url();
        url.setScheme(QStringLiteral("http"));
        return url;
    };
    fill();
    form->send();
    // A non-HTTPS endpoint fails without opening any socket, as the empty `sockets` list shows.
    scheduler->advance(0.1);
    EXPECT_EQ(form->phase(), FeedbackForm::Phase::failed);
    QTest::qWait(50);
    EXPECT_EQ(server.requests, 0);
    EXPECT_EQ(server.sockets.size(), 0);

    // A stored endpoint that is not a string falls back to the default endpoint.
    defaults->set(QStringLiteral("feedbackEndpoint"), 42);
    EXPECT_EQ(FeedbackSubmitter::endpoint(*defaults), FeedbackSubmitter::defaultEndpoint());
    EXPECT_EQ(FeedbackSubmitter::defaultEndpoint().path(), "/f/qzvtkrwo");
}

TEST_F(FeedbackFormTest, AServerTheSystemDoesNotTrustIsRefused)
{
    // This submitter was never given the loopback certificate, so the TLS handshake fails before
    // any request is read.
    FeedbackSubmitter untrusting(scheduler.get());
    FeedbackForm other(untrusting, scheduler.get());
    other.endpoint = [this] { return server.url(); };
    other.setMessage(QStringLiteral("ciao"));
    other.setAccepted(true);
    other.send();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.phase() == FeedbackForm::Phase::failed; }, 10000));
    EXPECT_EQ(server.requests, 0);
}

} // namespace
