#include "AI/Usage/ClaudeUsageBackend.h"

#include "AI/Usage/UsageNumbers.h"
#include "AI/Usage/UsageWindowNames.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {
std::optional<AIUsageLimit> readWindow(const QJsonObject &root, const QString &key, AIUsageLimit::Kind kind,
                                       const QString &name)
{
    const QJsonValue window = root.value(key);
    const QJsonValue utilization = window.toObject().value(QStringLiteral("utilization"));
    if (!window.isObject() || !utilization.isDouble() || std::isnan(utilization.toDouble()))
        return std::nullopt;
    const double used = utilization.toDouble();
    AIUsageLimit limit;
    limit.kind = kind;
    limit.key = key;
    limit.name = name;
    limit.percent = used <= 0 ? 0 : (used > 100 ? 100 : used);
    limit.resetsAt = ClaudeUsageBackend::parseResetDate(window.toObject().value(QStringLiteral("resets_at")));
    return limit;
}

std::optional<AIUsageLimit> readModelWindow(const QJsonObject &root)
{
    const QString prefix = QStringLiteral("seven_day_");
    for (const QString &family : ClaudeUsageBackend::modelFamilies) {
        const QStringList keys = root.keys();
        const auto match = std::find_if(keys.cbegin(), keys.cend(), [&](const QString &key) {
            return key.startsWith(prefix) && key.toLower().contains(family);
        });
        if (match == keys.cend())
            continue;
        const QString name = family.left(1).toUpper() + family.mid(1);
        if (std::optional<AIUsageLimit> limit = readWindow(root, *match, AIUsageLimit::Kind::model, name))
            return limit;
    }
    return std::nullopt;
}

std::optional<QString> stringAt(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}
} // namespace

std::optional<AIUsageSnapshot> ClaudeUsageBackend::parseUsage(const QByteArray &body, AIUsageSource source,
                                                              const std::optional<QString> &plan, Date now)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    AIUsageSnapshot snapshot;
    snapshot.tool = AITool::claude;
    snapshot.session =
        readWindow(root, QStringLiteral("five_hour"), AIUsageLimit::Kind::session, usageSessionWindowName());
    snapshot.weekly =
        readWindow(root, QStringLiteral("seven_day"), AIUsageLimit::Kind::weekly, usageWeeklyWindowName());
    if (!snapshot.session && !snapshot.weekly)
        return std::nullopt;
    snapshot.model = readModelWindow(root);
    snapshot.fetchedAt = now;
    snapshot.source = source;
    snapshot.plan = plan;
    return snapshot;
}

std::optional<Date> ClaudeUsageBackend::parseResetDate(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    static const QRegularExpression fraction(QStringLiteral("\\.\\d+"));
    static const QRegularExpression internetDateTime(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})(Z|([+-])([0-9]{2}):([0-9]{2}))$"));
    QString text = value.toString();
    const QRegularExpressionMatch fractionMatch = fraction.match(text);
    if (fractionMatch.hasMatch())
        text.remove(fractionMatch.capturedStart(), fractionMatch.capturedLength());
    const QRegularExpressionMatch m = internetDateTime.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    const int offsetHours = m.captured(9).toInt();
    const int offsetMinutes = m.captured(10).toInt();
    if (!date.isValid() || !time.isValid() || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const int offset = (m.captured(8) == QLatin1String("-") ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
    const QDateTime local(date, time, QTimeZone::utc());
    return Date::fromDateTime(local.addSecs(-offset));
}

std::optional<QString> ClaudeUsageBackend::planName(const std::optional<QString> &type,
                                                    const std::optional<QString> &tier, const QStringList &capabilities)
{
    const QString a = type.value_or(QString()).toLower();
    const QString b = tier.value_or(QString()).toLower();
    QStringList list;
    for (const QString &capability : capabilities)
        list.append(capability.toLower());
    auto either = [&](const char *word) { return a.contains(QLatin1String(word)) || b.contains(QLatin1String(word)); };

    if (either("max") || list.contains(QStringLiteral("claude_max"))) {
        if (b.contains(QLatin1String("20x")))
            return QStringLiteral("Max 20x");
        if (b.contains(QLatin1String("5x")))
            return QStringLiteral("Max 5x");
        return QStringLiteral("Max");
    }
    if (either("pro") || list.contains(QStringLiteral("claude_pro")))
        return QStringLiteral("Pro");
    if (either("team"))
        return QStringLiteral("Team");
    if (either("enterprise"))
        return QStringLiteral("Enterprise");
    if (a.contains(QLatin1String("free")))
        return QStringLiteral("Free");
    return std::nullopt;
}

std::optional<QString> ClaudeUsageBackend::profilePlan(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject organization = document.object().value(QStringLiteral("organization")).toObject();
    const QJsonObject account = document.object().value(QStringLiteral("account")).toObject();
    if (std::optional<QString> plan = planName(stringAt(organization, QStringLiteral("organization_type")),
                                               stringAt(organization, QStringLiteral("rate_limit_tier")), {}))
        return plan;
    if (account.value(QStringLiteral("has_claude_max")).toBool(false))
        return QStringLiteral("Max");
    if (account.value(QStringLiteral("has_claude_pro")).toBool(false))
        return QStringLiteral("Pro");
    return std::nullopt;
}

std::optional<double> ClaudeUsageBackend::retryAfterSeconds(const QByteArray &header)
{
    if (header.isEmpty())
        return std::nullopt;
    return UsageNumbers::fromText(QString::fromLatin1(header));
}
