#include "AI/Usage/ClaudeCodeCredentials.h"
#include "Platform/CredentialStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

namespace {
const char busConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Reads the first line a child prints, running the event loop meanwhile.
QByteArray firstLine(QProcess &process)
{
    QTest::qWaitFor([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, 10000);
    return process.readLine().trimmed();
}

// One private session bus for the whole test process. libsecret's connection to it ends the process
// (SIGTERM) when the bus goes away, so the bus outlives every test and ends with the process itself.
QByteArray privateBusAddress()
{
    static const QByteArray address = [] {
        static QTemporaryDir folder;
        const QString config = folder.filePath(QStringLiteral("bus.conf"));
        if (!writeFile(config, QString::fromLatin1(busConfig).arg(folder.path()).toUtf8()))
            return QByteArray();
        // Never destroyed (that would stop the bus), but held where the leak checker sees it: a
        // pointer kept only inside the lambda read as a leak at exit under the sanitizers.
        static QProcess *bus = nullptr;
        bus = new QProcess;
        bus->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        bus->start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
        return firstLine(*bus);
    }();
    return address;
}
} // namespace

// The keychain road through QtKeychain and libsecret, against a Secret Service of ours on a
// private session bus (no service files, so nothing else can be started on it).
class SecretServiceStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QByteArray address = privateBusAddress();
        ASSERT_FALSE(address.isEmpty()) << "no private bus";
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qunsetenv("XDG_CURRENT_DESKTOP"); // a KDE desktop would send QtKeychain to KWallet

        const QJsonArray items{
            QJsonObject{{QStringLiteral("attributes"),
                         QJsonObject{{QStringLiteral("user"), QString()},
                                     {QStringLiteral("server"), ClaudeCodeCredentials::keychainService},
                                     {QStringLiteral("type"), QStringLiteral("plaintext")}}},
                        {QStringLiteral("secret"),
                         QStringLiteral("{\"claudeAiOauth\": {\"accessToken\": \"from-secret-service\"}}")}}};
        const QString itemsFile = folder.filePath(QStringLiteral("items.json"));
        ASSERT_TRUE(writeFile(itemsFile, QJsonDocument(items).toJson()));
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start(QStringLiteral("/usr/bin/python3"),
                      {fixturePath(QStringLiteral("ai/secret_service.py")), itemsFile});
        ASSERT_EQ(firstLine(service), "ready");
    }

    void TearDown() override
    {
        service.terminate();
        service.waitForFinished(5000);
    }

    CredentialStore::Item read(const QString &name)
    {
        std::optional<CredentialStore::Item> answer;
        store.read(name, &context, [&](const CredentialStore::Item &item) { answer = item; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 15000));
        return answer.value_or(CredentialStore::Item{CredentialStore::Status(1), {}});
    }

    QTemporaryDir folder;
    QProcess service;
    QObject context;
    SecretServiceCredentialStore store;
};

TEST_F(SecretServiceStoreTest, FindsTheItemThenNothingThenNoService)
{
    const CredentialStore::Item found = read(ClaudeCodeCredentials::keychainService);
    EXPECT_EQ(found.status, CredentialStore::Status::success);
    const std::optional<ClaudeCodeCredentials::Token> token = ClaudeCodeCredentials::parse(found.data);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->access, QStringLiteral("from-secret-service"));

    std::optional<CredentialStore::Status> exists;
    store.find(ClaudeCodeCredentials::keychainService, &context,
               [&](CredentialStore::Status status) { exists = status; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return exists.has_value(); }, 15000));
    EXPECT_EQ(*exists, CredentialStore::Status::success);

    EXPECT_EQ(read(QStringLiteral("Some Other Tool-credentials")).status, CredentialStore::Status::itemNotFound);

    // A desktop without a keychain: nothing there, not an error.
    service.terminate();
    ASSERT_TRUE(service.waitForFinished(5000));
    const CredentialStore::Item gone = read(ClaudeCodeCredentials::keychainService);
    EXPECT_EQ(gone.status, CredentialStore::Status::itemNotFound);
    EXPECT_TRUE(gone.data.isEmpty());
}
