#include "AI/Usage/ClaudeCodeCredentials.h"

#include "AI/Usage/ClaudeUsageBackend.h"
#include "AI/Usage/OffMainThread.h"
#include "Platform/HomePaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace ClaudeCodeCredentials {

namespace {
std::optional<QString> stringAt(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
} // namespace

QString filePath()
{
    return HomePaths::shared().inHome(QStringLiteral(".claude/.credentials.json"));
}

std::optional<Token> parse(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonValue oauth = document.object().value(QStringLiteral("claudeAiOauth"));
    if (!document.isObject() || !oauth.isObject())
        return std::nullopt;
    const QJsonObject fields = oauth.toObject();
    const std::optional<QString> access = stringAt(fields, QStringLiteral("accessToken"));
    if (!access || access->isEmpty())
        return std::nullopt;
    Token token;
    token.access = *access;
    const QJsonValue expires = fields.value(QStringLiteral("expiresAt"));
    if (expires.isDouble() && std::isfinite(expires.toDouble()))
        token.expiresAt = Date::fromUnix(expires.toDouble() / 1000.0);
    token.plan = ClaudeUsageBackend::planName(stringAt(fields, QStringLiteral("subscriptionType")),
                                              stringAt(fields, QStringLiteral("rateLimitTier")), {});
    return token;
}

AIUsageError failureFor(CredentialStore::Status keychainStatus)
{
    switch (keychainStatus) {
    case CredentialStore::Status::interactionNotAllowed:
    case CredentialStore::Status::authorizationFailed:
    case CredentialStore::Status::userCanceled:
        return AIUsageError::of(AIUsageError::Kind::denied);
    case CredentialStore::Status::itemNotFound:
        return AIUsageError::of(AIUsageError::Kind::notFound);
    case CredentialStore::Status::success:
        break;
    }
    return AIUsageError::of(AIUsageError::Kind::badResponse);
}

void isPresent(CredentialStore &store, QObject *context, std::function<void(bool)> done)
{
    store.find(keychainService, context, [done = std::move(done)](CredentialStore::Status status) {
        done(status == CredentialStore::Status::success || QFile::exists(filePath()));
    });
}

void load(CredentialStore &store, QObject *context, std::function<void(const LoadResult &)> done)
{
    store.read(keychainService, context, [context, done = std::move(done)](const CredentialStore::Item &item) {
        if (item.status == CredentialStore::Status::success) {
            if (std::optional<Token> token = parse(item.data)) {
                done(*token);
                return;
            }
        }
        const CredentialStore::Status keychainStatus = item.status;
        runOffMainThread(
            context, [path = filePath()] { return readFile(path); },
            [keychainStatus, done](const std::optional<QByteArray> &bytes) {
                std::optional<Token> token = bytes ? parse(*bytes) : std::nullopt;
                if (token)
                    done(*token);
                else
                    done(failureFor(keychainStatus));
            });
    });
}

} // namespace ClaudeCodeCredentials
