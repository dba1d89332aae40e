/*
 * Stores one missed-notification entry as a JSON object and reads it back strictly. toJson always
 * writes the required keys and each optional one only when set. fromJson accepts an object only
 * when every present key has the expected type, and stops at the first bad one with a message
 * naming it. EntryReader carries the object and the optional error slot, so each check is one call
 * that returns false on failure. The entry also answers what the missed views ask: whether it can
 * unfold, whether it is a chat, and which keys match it to a conversation.
 */
#include "Missed/MissedEntry.h"

#include "Notch/Core/ChatIdentity.h"

#include <QJsonArray>
#include <array>
#include <cmath>

namespace {

// Stored key names; the invite's nested object reuses title alongside start and isPreview.
const QLatin1String kId("id");
const QLatin1String kBundle("bundleIdentifier");
const QLatin1String kAppName("appName");
const QLatin1String kTitle("title");
const QLatin1String kBody("body");
const QLatin1String kDate("date");
const QLatin1String kUrl("url");
const QLatin1String kCount("count");
const QLatin1String kChatKey("chatKey");
const QLatin1String kReply("reply");
const QLatin1String kSubtitle("subtitle");
const QLatin1String kEarlier("earlier");
const QLatin1String kJoinURL("joinURL");
const QLatin1String kInvite("invite");
const QLatin1String kSearchedEmpty("searchedEmpty");
const QLatin1String kStart("start");
const QLatin1String kIsPreview("isPreview");

// Lower-case bundle prefixes that mark a chat; isChat lower-cases the bundle first, so case in the
// stored identifier does not matter.
const std::array<QLatin1String, 12> kMessagingPrefixes{
    QLatin1String("net.whatsapp.whatsapp"),      QLatin1String("com.apple.mobilesms"),
    QLatin1String("ru.keepcoder.telegram"),      QLatin1String("org.telegram.desktop"),
    QLatin1String("com.hnc.discord"),            QLatin1String("com.microsoft.teams"),
    QLatin1String("com.tinyspeck.slackmacgap"),  QLatin1String("org.whispersystems.signal-desktop"),
    QLatin1String("com.facebook.archon"),        QLatin1String("com.facebook.messenger"),
    QLatin1String("net.whatsapp.whatsappbusiness"), QLatin1String("com.viber.osx"),
};

// Holds a reference to the object being read, so it lives only inside fromJson, next to the copy
// it reads.
struct EntryReader
{
    const QJsonObject &object;
    QString *error;

    // Writes the message only when the caller asked for one, and returns false so checks can end
    // with return fail(...).
    bool fail(const QString &text) const
    {
        if (error)
            *error = text;
        return false;
    }
    // Null reads like an absent key.
    std::optional<QJsonValue> present(QLatin1String key) const
    {
        const auto it = object.constFind(key);
        if (it == object.constEnd() || it->isNull())
            return std::nullopt;
        return *it;
    }
    // Required string: absent or null gives "missing key", any other non-string type gives a type
    // error.
    bool string(QLatin1String key, QString &out) const
    {
        const std::optional<QJsonValue> value = present(key);
        if (!value)
            return fail(QStringLiteral("missing key \"%1\"").arg(key));
        if (!value->isString())
            return fail(QStringLiteral("\"%1\" is not a string").arg(key));
        out = value->toString();
        return true;
    }
    // Optional string: absent or null succeeds and leaves out untouched.
    bool optionalString(QLatin1String key, std::optional<QString> &out) const
    {
        const std::optional<QJsonValue> value = present(key);
        if (!value)
            return true;
        if (!value->isString())
            return fail(QStringLiteral("\"%1\" is not a string").arg(key));
        out = value->toString();
        return true;
    }
    // The object is a parameter so the nested invite can be read too. Integer JSON numbers pass as
    // doubles, and non-finite values are refused.
    bool date(const QJsonObject &from, QLatin1String key, Date &out) const
    {
        const auto it = from.constFind(key);
        if (it == from.constEnd() || it->isNull())
            return fail(QStringLiteral("missing key \"%1\"").arg(key));
        if (!it->isDouble() || !std::isfinite(it->toDouble()))
            return fail(QStringLiteral("\"%1\" is not a number").arg(key));
        out = Date(it->toDouble());
        return true;
    }
    // An absent URL succeeds. A present one must parse in strict mode and be non-empty and
    // absolute, so "" or "page" fails.
    bool url(QLatin1String key, std::optional<QUrl> &out) const
    {
        std::optional<QString> text;
        if (!optionalString(key, text))
            return false;
        if (!text)
            return true;
        const QUrl parsed(*text, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isEmpty() || parsed.isRelative())
            return fail(QStringLiteral("\"%1\" is not a valid URL").arg(key));
        out = parsed;
        return true;
    }
};

} // namespace

const QUrl &MissedEntry::updateCardURL()
{
    // A fixed URL marking the update card; isUpdateLink needs an exact match of the whole URL.
    static const QUrl url(QStringLiteral("quillanthor-app:aggiornamento"));
    return url;
}

bool MissedEntry::isUpdateLink(const std::optional<QUrl> &url)
{
    return url && *url == updateCardURL();
}

bool MissedEntry::canExpand() const
{
    // Any stored earlier message makes the entry expandable whatever its count. Otherwise it needs
    // a count of at least 2 and searchedEmpty not true: count 3 with no flag expands, count 3 with
    // searchedEmpty true does not.
    if (earlier && !earlier->isEmpty())
        return true;
    return count >= 2 && searchedEmpty != true;
}

bool MissedEntry::isChat() const
{
    // A reply target alone makes it a chat; otherwise the bundle prefix decides, and an entry with
    // no bundle identifier is not one.
    if (reply)
        return true;
    const QString bundle = bundleIdentifier.value_or(QString()).toLower();
    for (const QLatin1String prefix : kMessagingPrefixes) {
        if (bundle.startsWith(prefix))
            return true;
    }
    return false;
}

QStringList MissedEntry::matchKeys() const
{
    // The stored key comes first, then one built from the service and title. Both can appear,
    // duplicates are kept, and the list is empty when neither exists.
    QStringList keys;
    if (chatKey)
        keys.append(*chatKey);
    if (const std::optional<QString> service = chatService(bundleIdentifier)) {
        if (const std::optional<QString> built = ::chatKey(*service, title))
            keys.append(*built);
    }
    return keys;
}

QJsonObject MissedEntry::toJson() const
{
    // The id is written upper-case without braces, 36 characters, the only length fromJson
    // accepts.
    QJsonObject object{
        {kId, id.toString(QUuid::WithoutBraces).toUpper()},
        {kAppName, appName},
        {kTitle, title},
        {kBody, body},
        {kDate, date.seconds()},
        {kCount, count},
    };
    if (bundleIdentifier)
        object.insert(kBundle, *bundleIdentifier);
    // URLs go out fully encoded, the form fromJson parses in strict mode.
    if (url)
        object.insert(kUrl, url->toString(QUrl::FullyEncoded));
    if (chatKey)
        object.insert(kChatKey, *chatKey);
    if (reply)
        object.insert(kReply, reply->toJson());
    if (subtitle)
        object.insert(kSubtitle, *subtitle);
    // An empty earlier list is still written and reads back as an empty list, not as none.
    if (earlier) {
        QJsonArray messages;
        for (const StackMessage &message : *earlier)
            messages.append(message.toJson());
        object.insert(kEarlier, messages);
    }
    if (joinURL)
        object.insert(kJoinURL, joinURL->toString(QUrl::FullyEncoded));
    if (invite)
        object.insert(kInvite, QJsonObject{{kTitle, invite->title},
                                           {kStart, invite->start.seconds()},
                                           {kIsPreview, invite->isPreview}});
    // Written whenever set, false included, so false and unset stay apart through a round trip.
    if (searchedEmpty)
        object.insert(kSearchedEmpty, *searchedEmpty);
    return object;
}

std::optional<MissedEntry> MissedEntry::fromJson(const QJsonValue &json, QString *error)
{
    if (!json.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = json.toObject();
    const EntryReader r{object, error};
    MissedEntry entry;

    QString idText;
    if (!r.string(kId, idText))
        return std::nullopt;
    // fromString also takes braced forms, so the 36-character check refuses them and other
    // lengths, while upper and lower case both pass; the null UUID is refused too.
    entry.id = QUuid::fromString(idText);
    if (entry.id.isNull() || idText.size() != 36) {
        r.fail(QStringLiteral("\"id\" is not a UUID"));
        return std::nullopt;
    }
    // Reads in a fixed order and stops at the first failure, so the error names the earliest bad
    // key among bundle, appName, title, body, date and url.
    if (!r.optionalString(kBundle, entry.bundleIdentifier) || !r.string(kAppName, entry.appName)
        || !r.string(kTitle, entry.title) || !r.string(kBody, entry.body) || !r.date(object, kDate, entry.date)
        || !r.url(kUrl, entry.url))
        return std::nullopt;

    const std::optional<QJsonValue> count = r.present(kCount);
    if (!count) {
        r.fail(QStringLiteral("missing key \"count\""));
        return std::nullopt;
    }
    // Count must be a JSON number with no fraction and a magnitude of at most 1e9, which keeps the
    // int conversion in range: 3 and -4 pass, while 2.5 and "3" fail.
    const double countValue = count->toDouble(std::nan(""));
    if (!count->isDouble() || countValue != std::trunc(countValue) || std::abs(countValue) > 1e9) {
        r.fail(QStringLiteral("\"count\" is not an integer"));
        return std::nullopt;
    }
    entry.count = int(countValue);

    if (!r.optionalString(kChatKey, entry.chatKey) || !r.optionalString(kSubtitle, entry.subtitle)
        || !r.url(kJoinURL, entry.joinURL))
        return std::nullopt;

    // A present reply is parsed by ReplyTarget, and its error is kept after a "reply" prefix; a
    // failure discards the whole entry.
    if (const std::optional<QJsonValue> reply = r.present(kReply)) {
        QString replyError;
        entry.reply = ReplyTarget::fromJson(*reply, &replyError);
        if (!entry.reply) {
            r.fail(QStringLiteral("\"reply\": %1").arg(replyError));
            return std::nullopt;
        }
    }
    // One bad earlier message rejects the whole entry, not just that message.
    if (const std::optional<QJsonValue> earlier = r.present(kEarlier)) {
        if (!earlier->isArray()) {
            r.fail(QStringLiteral("\"earlier\" is not an array"));
            return std::nullopt;
        }
        QList<StackMessage> messages;
        for (const QJsonValue &value : earlier->toArray()) {
            QString messageError;
            const std::optional<StackMessage> message = StackMessage::fromJson(value, &messageError);
            if (!message) {
                r.fail(QStringLiteral("\"earlier\": %1").arg(messageError));
                return std::nullopt;
            }
            messages.append(*message);
        }
        entry.earlier = messages;
    }
    if (const std::optional<QJsonValue> invite = r.present(kInvite)) {
        // toObject on a non-object gives an empty object, so the lookups can run before isObject
        // rejects it; any failure, including r.date's own message, ends with the one generic
        // invite message.
        const QJsonObject saved = invite->toObject();
        const auto title = saved.constFind(kTitle);
        const auto preview = saved.constFind(kIsPreview);
        SavedInvite value;
        if (!invite->isObject() || title == saved.constEnd() || !title->isString() || preview == saved.constEnd()
            || !preview->isBool() || !r.date(saved, kStart, value.start)) {
            r.fail(QStringLiteral("\"invite\" is not a saved invitation"));
            return std::nullopt;
        }
        value.title = title->toString();
        value.isPreview = preview->toBool();
        entry.invite = value;
    }
    // Must be a JSON bool; a present false is kept, distinct from absent.
    if (const std::optional<QJsonValue> searched = r.present(kSearchedEmpty)) {
        if (!searched->isBool()) {
            r.fail(QStringLiteral("\"searchedEmpty\" is not a Bool"));
            return std::nullopt;
        }
        entry.searchedEmpty = searched->toBool();
    }
    return entry;
}
