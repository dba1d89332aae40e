/*
 * Converts a stacked message to and from JSON and hashes it. `fromJson` checks the title, then the
 * body, then the date, and stops at the first failure. It writes that failure's text into `error`
 * only when a pointer is given.
 */
#include "Notch/Core/StackMessage.h"

#include <cmath>

namespace {

const QLatin1String kTitle("title");
const QLatin1String kBody("body");
const QLatin1String kDate("date");

// Returning false lets callers write `return fail(...)` in a single step.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool readString(const QJsonObject &object, QLatin1String key, QString &out, QString *error)
{
    const auto it = object.constFind(key);
    // A missing key and a value of the wrong type get different texts.
    if (it == object.constEnd())
        return fail(error, QStringLiteral("missing key \"%1\"").arg(key));
    if (!it->isString())
        return fail(error, QStringLiteral("\"%1\" is not a string").arg(key));
    out = it->toString();
    return true;
}

} // namespace

QJsonObject StackMessage::toJson() const
{
    return QJsonObject{
        {kTitle, title},
        {kBody, body},
        {kDate, date.seconds()},
    };
}

std::optional<StackMessage> StackMessage::fromJson(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        fail(error, QStringLiteral("not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    StackMessage message;
    // Short-circuiting means the body isn't read when the title fails, so `error` names the first
    // bad key.
    if (!readString(object, kTitle, message.title, error) || !readString(object, kBody, message.body, error))
        return std::nullopt;
    // The date is read inline rather than through `readString` because it must be a number.
    const auto date = object.constFind(kDate);
    if (date == object.constEnd()) {
        fail(error, QStringLiteral("missing key \"date\""));
        return std::nullopt;
    }
    // Infinite or NaN numbers are rejected, so every date produced here is finite.
    if (!date->isDouble() || !std::isfinite(date->toDouble())) {
        fail(error, QStringLiteral("\"date\" is not a number"));
        return std::nullopt;
    }
    message.date = Date(date->toDouble());
    return message;
}

size_t qHash(const StackMessage &message, size_t seed)
{
    // Hashes the same three fields the defaulted `==` compares.
    return qHashMulti(seed, message.title, message.body, message.date.seconds());
}
