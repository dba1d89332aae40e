/*
 * Shared helpers for the usage tests: reading fixture bodies, turning a callback-style fetch into
 * a blocking call, and picking the snapshot or the error kind out of a fetch result. UsageTest
 * builds on VirtualTimeTest. Its SetUp points the shared home paths at a temporary folder and the
 * shared credential store at a scripted one, then clears CODEX_HOME. TearDown undoes these steps
 * in reverse order, so no later test sees them. Tests write credential files under that home with
 * writeHomeFile, often using bodies from claudeCredentials, and send their fetches to the loopback
 * server.
 */
#pragma once

#include "AI/Usage/AIUsageBackend.h"
#include "LoopbackHttpsServer.h"
#include "Platform/CredentialStore.h"
#include "Platform/HomePaths.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTest>
#include <optional>

inline QByteArray usageFixture(const QString &relative)
{
    QFile file(fixturePath(QStringLiteral("ai/") + relative));
    // A missing or unreadable fixture gives an empty byte array; the helper does not fail the test
    // itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits, running the event loop, for a fetch's answer.
inline AIUsageFetchResult awaitFetch(const std::function<void(AIUsageFetchDone)> &fetch)
{
    std::optional<AIUsageFetchResult> result;
    // The callback only stores the answer. The answer can arrive only while the event loop runs,
    // and qWaitFor below runs it.
    fetch([&](const AIUsageFetchResult &answer) { result = answer; });
    // After 10 seconds of real time with no answer, the test gets a transport failure, so it fails
    // on its assertions instead of hanging.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        return AIUsageFailure::transport(QStringLiteral("the test saw no answer"));
    return *result;
}

inline std::optional<AIUsageSnapshot> snapshotOf(const AIUsageFetchResult &result)
{
    if (const auto *snapshot = std::get_if<AIUsageSnapshot>(&result))
        return *snapshot;
    return std::nullopt;
}

inline std::optional<AIUsageError::Kind> errorOf(const AIUsageFetchResult &result)
{
    const auto *failure = std::get_if<AIUsageFailure>(&result);
    // A failure without an error gives nullopt, and so does a snapshot.
    if (failure && failure->error)
        return failure->error->kind;
    return std::nullopt;
}

// Virtual time, a fresh defaults store, a temporary home folder, a scripted keychain and a loopback
// HTTPS server standing for the vendors.
class UsageTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ASSERT_TRUE(home.isValid());
        HomePaths::shared().setHome(home.path());
        CredentialStore::setShared(&keychain);
        qunsetenv("CODEX_HOME");
        ASSERT_TRUE(server.isListening());
    }

    void TearDown() override
    {
        qunsetenv("CODEX_HOME");
        CredentialStore::setShared(nullptr);
        HomePaths::shared().reset();
        VirtualTimeTest::TearDown();
    }

    // Writes a file below the temporary home, replacing what was there.
    void writeHomeFile(const QString &relative, const QByteArray &contents)
    {
        const QString path = home.filePath(relative);
        // Parent folders are made first because QSaveFile does not create them; commit then
        // replaces any old file in one step.
        QDir().mkpath(QFileInfo(path).path());
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        ASSERT_TRUE(file.commit());
    }

    // Builds a JSON body holding a claudeAiOauth object. expiresAt, subscriptionType and
    // rateLimitTier are added only when given, so each can be left out; for example,
    // claudeCredentials("t") holds only accessToken, refreshToken and scopes.
    static QByteArray claudeCredentials(const QString &access, std::optional<double> expiresAtMs = std::nullopt,
                                        const QString &subscription = QString(), const QString &tier = QString())
    {
        QJsonObject oauth{{QStringLiteral("accessToken"), access},
                          {QStringLiteral("refreshToken"), QStringLiteral("refresh-never-sent")},
                          {QStringLiteral("scopes"), QJsonArray{QStringLiteral("user:inference")}}};
        if (expiresAtMs)
            oauth.insert(QStringLiteral("expiresAt"), *expiresAtMs);
        if (!subscription.isEmpty())
            oauth.insert(QStringLiteral("subscriptionType"), subscription);
        if (!tier.isEmpty())
            oauth.insert(QStringLiteral("rateLimitTier"), tier);
        return QJsonDocument(QJsonObject{{QStringLiteral("claudeAiOauth"), oauth}}).toJson();
    }

    // SetUp asserts that this folder is valid before pointing HomePaths at it; the folder is
    // removed when the fixture is destroyed.
    QTemporaryDir home;
    ScriptedCredentialStore keychain;
    LoopbackHttpsServer server;
};
