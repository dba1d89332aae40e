/*
 * Converts a reply target to and from its stored JSON form. The service variant is written as an
 * object with a single case-name key that wraps that case's payload. Decoding checks each required
 * key and type in turn. It stops at the first problem, writes that problem through the optional
 * error pointer and returns nothing.
 */
#include "Records/ReplyTarget.h"

#include <array>

namespace {

const QLatin1String replyTargetService("service");
const QLatin1String replyTargetName("name");
const QLatin1String replyTargetIsGroup("isGroup");
const QLatin1String replyTargetMessages("messages");
const QLatin1String replyTargetWhatsApp("whatsApp");
const QLatin1String replyTargetWhatsAppChat("whatsAppChat");
const QLatin1String replyTargetTelegram("telegram");
// The decoder counts how many of these four case names appear in the service object.
const std::array<QLatin1String, 4> replyTargetCases{replyTargetMessages, replyTargetWhatsApp, replyTargetWhatsAppChat,
                                                    replyTargetTelegram};

// Returns false so callers can return its result directly. A null error pointer simply drops the
// text.
bool replyTargetFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// A missing key and a key of the wrong type give different texts. For example, {"phone": 39} gives
// "\"phone\" is not a string".
bool replyTargetString(const QJsonObject &object, QLatin1String key, QString &out, QString *error)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return replyTargetFail(error, QStringLiteral("missing key \"%1\"").arg(key));
    if (!it->isString())
        return replyTargetFail(error, QStringLiteral("\"%1\" is not a string").arg(key));
    out = it->toString();
    return true;
}

bool replyTargetPayload(const QJsonObject &service, QLatin1String name, QJsonObject &out, QString *error)
{
    // value() returns undefined for an absent key, so a missing payload is reported as "is not an
    // object".
    const QJsonValue value = service.value(name);
    if (!value.isObject())
        return replyTargetFail(error, QStringLiteral("\"%1\" is not an object").arg(name));
    out = value.toObject();
    return true;
}

std::optional<ReplyTarget::Service> replyTargetDecodeService(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        replyTargetFail(error, QStringLiteral("\"service\" is not an object"));
        return std::nullopt;
    }
    const QJsonObject service = json.toObject();
    QLatin1String found;
    int count = 0;
    for (QLatin1String name : replyTargetCases) {
        if (service.contains(name)) {
            found = name;
            ++count;
        }
    }
    // Both {"whatsApp":…, "telegram":…} (count 2) and an object with no known case name (count 0)
    // fail here. Unknown keys beside exactly one case name are ignored.
    if (count != 1) {
        replyTargetFail(error, QStringLiteral("Invalid number of keys found, expected one."));
        return std::nullopt;
    }
    QJsonObject payload;
    if (!replyTargetPayload(service, found, payload, error))
        return std::nullopt;
    if (found == replyTargetMessages) {
        ReplyTarget::Messages messages;
        if (!replyTargetString(payload, QLatin1String("chatGUID"), messages.chatGUID, error))
            return std::nullopt;
        const auto handle = payload.constFind(QLatin1String("handle"));
        // An absent or null handle leaves the optional empty; any other non-string value is an
        // error.
        if (handle != payload.constEnd() && !handle->isNull()) {
            if (!handle->isString()) {
                replyTargetFail(error, QStringLiteral("\"handle\" is not a string"));
                return std::nullopt;
            }
            messages.handle = handle->toString();
        }
        return messages;
    }
    QString text;
    if (found == replyTargetWhatsApp) {
        if (!replyTargetString(payload, QLatin1String("phone"), text, error))
            return std::nullopt;
        return ReplyTarget::WhatsApp{text};
    }
    if (found == replyTargetWhatsAppChat) {
        if (!replyTargetString(payload, QLatin1String("name"), text, error))
            return std::nullopt;
        return ReplyTarget::WhatsAppChat{text};
    }
    // Since found is always one of the four names, reaching this point means the Telegram case.
    if (!replyTargetString(payload, QLatin1String("chat"), text, error))
        return std::nullopt;
    return ReplyTarget::Telegram{text};
}

QJsonObject replyTargetEncodeService(const ReplyTarget::Service &service)
{
    if (const auto *messages = std::get_if<ReplyTarget::Messages>(&service)) {
        QJsonObject payload{{QLatin1String("chatGUID"), messages->chatGUID}};
        // The handle is written only when present, and the decoder accepts the absent key, so
        // absence survives a round trip.
        if (messages->handle)
            payload.insert(QLatin1String("handle"), *messages->handle);
        return {{replyTargetMessages, payload}};
    }
    if (const auto *whatsApp = std::get_if<ReplyTarget::WhatsApp>(&service))
        return {{replyTargetWhatsApp, QJsonObject{{QLatin1String("phone"), whatsApp->phone}}}};
    if (const auto *chat = std::get_if<ReplyTarget::WhatsAppChat>(&service))
        return {{replyTargetWhatsAppChat, QJsonObject{{QLatin1String("name"), chat->name}}}};
    // The other three alternatives were handled above, so this std::get cannot throw.
    const auto &telegram = std::get<ReplyTarget::Telegram>(service);
    return {{replyTargetTelegram, QJsonObject{{QLatin1String("chat"), telegram.chat}}}};
}

} // namespace

QJsonObject ReplyTarget::toJson() const
{
    return QJsonObject{
        {replyTargetService, replyTargetEncodeService(service)},
        {replyTargetName, name},
        {replyTargetIsGroup, isGroup},
    };
}

std::optional<ReplyTarget> ReplyTarget::fromJson(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        replyTargetFail(error, QStringLiteral("not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    // Presence is checked here so that a missing service gives this message. Otherwise the decoder
    // would receive undefined and report "not an object".
    if (!object.contains(replyTargetService)) {
        replyTargetFail(error, QStringLiteral("missing key \"service\""));
        return std::nullopt;
    }
    std::optional<Service> service = replyTargetDecodeService(object.value(replyTargetService), error);
    if (!service)
        return std::nullopt;
    // The name and isGroup are filled below. Because the checks run in this order, the error names
    // the first failing key: service, then name, then isGroup.
    ReplyTarget target{*service, {}, false};
    if (!replyTargetString(object, replyTargetName, target.name, error))
        return std::nullopt;
    const auto isGroup = object.constFind(replyTargetIsGroup);
    if (isGroup == object.constEnd()) {
        replyTargetFail(error, QStringLiteral("missing key \"isGroup\""));
        return std::nullopt;
    }
    // The check is strict: 0, 1 or "true" are rejected.
    if (!isGroup->isBool()) {
        replyTargetFail(error, QStringLiteral("\"isGroup\" is not a boolean"));
        return std::nullopt;
    }
    target.isGroup = isGroup->toBool();
    return target;
}
