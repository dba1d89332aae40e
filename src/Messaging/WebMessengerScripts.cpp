#include "Messaging/WebMessengerScripts.h"

#include "Notch/Core/ChatIdentity.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QRegularExpression>

namespace WebMessengerScripts {

bool isParameterName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

QString call(const QString &body, const Arguments &arguments)
{
    QStringList names;
    QStringList values;
    for (const auto &[name, value] : arguments) {
        if (!isParameterName(name))
            continue;
        names << name;
        // A one-element array keeps every character escaped exactly as JSON (and JavaScript) reads it.
        const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        values << QString::fromUtf8(json.mid(1, json.size() - 2));
    }
    return QStringLiteral("const __answer = await (async function (%1) {\n%2\n})(%3);\n"
                          "return __answer === undefined ? '' : JSON.stringify(__answer);")
        .arg(names.join(QStringLiteral(", ")), body, values.join(QStringLiteral(", ")));
}

std::optional<QJsonValue> answer(const QString &json)
{
    if (json.isEmpty())
        return std::nullopt;
    // Wrapped, so that a bare text, number or null parses too.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString StepAnswer::note() const
{
    return detail.isEmpty() ? step : step + QStringLiteral(" · ") + detail;
}

StepAnswer stepAnswer(const QString &json)
{
    const std::optional<QJsonValue> value = answer(json);
    const QJsonObject map = value && value->isObject() ? value->toObject() : QJsonObject();
    const QJsonValue step = map.value(QLatin1String("step"));
    const QJsonValue detail = map.value(QLatin1String("detail"));
    return {step.isString() ? step.toString() : QStringLiteral("?"), detail.isString() ? detail.toString() : QString()};
}

std::optional<QPair<QString, QString>> incomingAnswer(const QString &json)
{
    const std::optional<QJsonValue> value = answer(json);
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonValue title = value->toObject().value(QLatin1String("title"));
    const QJsonValue text = value->toObject().value(QLatin1String("text"));
    if (!title.isString() || !text.isString() || title.toString().isEmpty() || text.toString().isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(title.toString(), text.toString());
}

std::optional<QSet<QString>> unreadAnswer(const QString &json, const QString &service)
{
    const std::optional<QJsonValue> value = answer(json);
    if (!value || !value->isArray())
        return std::nullopt;
    QSet<QString> keys;
    for (const QJsonValue &title : value->toArray()) {
        if (!title.isString())
            return std::nullopt;
        if (const std::optional<QString> key = chatKey(service, title.toString()))
            keys.insert(*key);
    }
    return keys;
}

QImage dataUrlImage(const QString &url)
{
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(url.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QImage picture;
    if (!decoded || !picture.loadFromData(*decoded))
        return {};
    return picture;
}

} // namespace WebMessengerScripts
