/*
 * Locates the Codex tool's auth.json and turns it into a token or an error. load only opens and
 * reads the file; parse decides between notFound, needsLogin and a token.
 */
#include "AI/Usage/CodexCredentials.h"

#include "Platform/HomePaths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace CodexCredentials {

QString filePath()
{
    // An empty CODEX_HOME counts as unset, so the home-folder path is used.
    const QString codexHome = qEnvironmentVariable("CODEX_HOME");
    if (!codexHome.isEmpty())
        return QDir(codexHome).filePath(QStringLiteral("auth.json"));
    return HomePaths::shared().inHome(QStringLiteral(".codex/auth.json"));
}

LoadResult parse(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return AIUsageError::of(AIUsageError::Kind::notFound);
    const QJsonValue tokens = document.object().value(QStringLiteral("tokens"));
    const QJsonValue access = tokens.toObject().value(QStringLiteral("access_token"));
    // A non-object "tokens" makes toObject() empty, so access is undefined too; either way the
    // result is needsLogin.
    if (!tokens.isObject() || !access.isString() || access.toString().isEmpty())
        return AIUsageError::of(AIUsageError::Kind::needsLogin);
    Token token;
    token.access = access.toString();
    // account_id is optional, and a non-string value is ignored rather than rejected.
    const QJsonValue account = tokens.toObject().value(QStringLiteral("account_id"));
    if (account.isString())
        token.accountID = account.toString();
    return token;
}

LoadResult load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return AIUsageError::of(AIUsageError::Kind::notFound);
    return parse(file.readAll());
}

} // namespace CodexCredentials
