/*
 * Decides whether a hook-server request comes from the agent. accept runs its checks in sequence
 * and returns the body object only if every one passes; the two helpers do the token comparison
 * and the Host check.
 */
#include "AI/Ask/AskRequestCheck.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace AskRequestCheck {

bool constantTimeEquals(const QByteArray &given, const QByteArray &expected)
{
    // A size mismatch is recorded instead of returned early. expected is indexed modulo its size
    // so it is never read past its end, and "ab" against "abc" still fails through this flag.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    const qsizetype expectedSize = expected.size();
    for (qsizetype i = 0; i < given.size(); ++i) {
        const char other = expectedSize > 0 ? expected[i % expectedSize] : '\0';
        difference |= unsigned(quint8(given[i]) ^ quint8(other));
    }
    return difference == 0;
}

bool isLoopbackHost(const QString &host)
{
    // The first colon splits host and port. The port must be 1 to 5 digits and at most 65535, so
    // "localhost:" and "localhost:99999" are both refused.
    const qsizetype colon = host.indexOf(u':');
    const QString name = colon < 0 ? host : host.left(colon);
    if (colon >= 0) {
        const QString port = host.mid(colon + 1);
        if (port.isEmpty() || port.size() > 5)
            return false;
        for (const QChar c : port) {
            if (c < u'0' || c > u'9')
                return false;
        }
        if (port.toInt() > 65535)
            return false;
    }
    // An exact name match, not a prefix; only "localhost" ignores case.
    return name == QLatin1String("127.0.0.1") || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

std::optional<QJsonObject> accept(const AIAskRequest &request, const QString &token)
{
    if (request.method != QLatin1String("POST"))
        return std::nullopt;
    if (!constantTimeEquals(request.path.toUtf8(), QByteArrayLiteral("/claude/") + token.toUtf8()))
        return std::nullopt;
    if (request.hasHeader(QStringLiteral("origin")))
        return std::nullopt;
    // Refusing repeated headers first means the single Host value checked next is the only one
    // present.
    if (request.isRepeated(QStringLiteral("host")) || request.isRepeated(QStringLiteral("content-length")))
        return std::nullopt;
    if (!isLoopbackHost(request.header(QStringLiteral("host"))))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // A body that parses but is an array or a scalar is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace AskRequestCheck
