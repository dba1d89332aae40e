#include "sim/Scenario.h"

#include "sim/ScenarioReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

// {"service": "whatsApp", "to": "393331234567", "name": "Anna Rossi", "group": false}
void readReply(ScenarioReader &card, ScenarioCard &out)
{
    std::optional<ScenarioReader> nested = card.object(QStringLiteral("reply"));
    if (!nested)
        return;
    ScenarioReader &r = *nested;
    QString service, to, name, handle;
    bool group = false;
    r.string(QStringLiteral("service"), service);
    r.string(QStringLiteral("to"), to);
    r.string(QStringLiteral("name"), name);
    r.string(QStringLiteral("handle"), handle);
    r.boolean(QStringLiteral("group"), group);
    if (r.ok() && !ScenarioCard::replyServiceNames().contains(service))
        r.fail(QStringLiteral("\"service\" must be one of %1")
                   .arg(ScenarioCard::replyServiceNames().join(QStringLiteral(", "))));
    if (r.ok() && to.trimmed().isEmpty())
        r.fail(QStringLiteral("\"to\" must name the chat"));
    if (r.ok() && !handle.isEmpty() && service != QLatin1String("messages"))
        r.fail(QStringLiteral("\"handle\" is for a Messages chat only"));
    if (!card.finishNested(r))
        return;
    ReplyTarget target;
    if (service == QLatin1String("messages"))
        target.service = ReplyTarget::Messages{to, handle.isEmpty() ? std::nullopt : std::optional<QString>(handle)};
    else if (service == QLatin1String("whatsApp"))
        target.service = ReplyTarget::WhatsApp{to};
    else if (service == QLatin1String("whatsAppChat"))
        target.service = ReplyTarget::WhatsAppChat{to};
    else
        target.service = ReplyTarget::Telegram{to};
    target.name = name;
    target.isGroup = group;
    out.reply = target;
}

// {"url": "https://zoom.us/j/123", "service": "zoom"}
void readJoin(ScenarioReader &card, ScenarioCard &out)
{
    std::optional<ScenarioReader> nested = card.object(QStringLiteral("join"));
    if (!nested)
        return;
    ScenarioReader &r = *nested;
    QString url, service = QStringLiteral("other");
    r.string(QStringLiteral("url"), url);
    r.string(QStringLiteral("service"), service);
    const QUrl link(url, QUrl::StrictMode);
    if (r.ok()
        && (!link.isValid() || (link.scheme() != QLatin1String("https") && link.scheme() != QLatin1String("http"))
            || link.host().isEmpty()))
        r.fail(QStringLiteral("\"url\" must be an http or https link"));
    const qsizetype serviceIndex = ScenarioCard::joinServiceNames().indexOf(service);
    if (r.ok() && serviceIndex < 0)
        r.fail(QStringLiteral("\"service\" must be one of %1")
                   .arg(ScenarioCard::joinServiceNames().join(QStringLiteral(", "))));
    if (!card.finishNested(r))
        return;
    out.join = MeetingJoin{link, MeetingJoin::Service(serviceIndex)};
}

// {"title": "Revisione", "startIn": 900, "preview": false}
void readInvite(ScenarioReader &card, ScenarioCard &out)
{
    std::optional<ScenarioReader> nested = card.object(QStringLiteral("invite"));
    if (!nested)
        return;
    ScenarioReader &r = *nested;
    ScenarioInvite invite;
    r.string(QStringLiteral("title"), invite.title);
    r.number(QStringLiteral("startIn"), invite.startIn, -Scenario::maxDuration, 366 * 24 * 3600.0);
    r.boolean(QStringLiteral("preview"), invite.preview);
    if (!card.finishNested(r))
        return;
    out.invite = invite;
}

} // namespace

bool ScenarioCard::read(const QJsonValue &value, const QString &where, ScenarioCard &card, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = where + QStringLiteral(": a card must be an object");
        return false;
    }
    ScenarioReader r(value.toObject(), where, error);
    const QStringList fieldKeys = {
        QStringLiteral("kind"),
        QStringLiteral("bundleIdentifier"),
        QStringLiteral("appName"),
        QStringLiteral("title"),
        QStringLiteral("body"),
        QStringLiteral("subtitle"),
        QStringLiteral("holdSeconds"),
        QStringLiteral("pendingKey"),
        QStringLiteral("pendingCount"),
        QStringLiteral("stackCount"),
        QStringLiteral("mediaIntro"),
        QStringLiteral("pomodoroDone"),
        QStringLiteral("updateCelebration"),
        QStringLiteral("feedbackSent"),
        QStringLiteral("wave"),
        QStringLiteral("reopened"),
        QStringLiteral("meetingStartIn"),
        QStringLiteral("liveTabs"),
        QStringLiteral("callID"),
        QStringLiteral("videoCall"),
        QStringLiteral("reply"),
        QStringLiteral("join"),
        QStringLiteral("invite"),
        QStringLiteral("device"),
        QStringLiteral("aiUsage"),
        QStringLiteral("ask"),
        QStringLiteral("messageMedia"),
    };
    const QJsonObject object = value.toObject();
    for (const QString &key : fieldKeys) {
        if (object.contains(key))
            card.setFields.append(key);
    }

    r.string(QStringLiteral("factory"), card.factory);
    if (r.ok() && !card.factory.isEmpty() && !ScenarioCard::factoryNames().contains(card.factory))
        r.fail(QStringLiteral("unknown factory \"%1\"").arg(card.factory));
    r.string(QStringLiteral("kind"), card.kind);
    if (r.ok() && !ScenarioCard::kindNames().contains(card.kind))
        r.fail(QStringLiteral("unknown kind \"%1\"").arg(card.kind));
    r.optionalString(QStringLiteral("bundleIdentifier"), card.bundleIdentifier);
    r.string(QStringLiteral("appName"), card.appName);
    r.string(QStringLiteral("title"), card.title);
    r.string(QStringLiteral("body"), card.body);
    r.string(QStringLiteral("subtitle"), card.subtitle);
    r.optionalNumber(QStringLiteral("holdSeconds"), card.holdSeconds, 0, Scenario::maxDuration);
    r.optionalString(QStringLiteral("pendingKey"), card.pendingKey);
    r.integer(QStringLiteral("pendingCount"), card.pendingCount, 0, 9999);
    r.integer(QStringLiteral("stackCount"), card.stackCount, 1, 9999);
    r.boolean(QStringLiteral("mediaIntro"), card.mediaIntro);
    r.boolean(QStringLiteral("pomodoroDone"), card.pomodoroDone);
    r.boolean(QStringLiteral("updateCelebration"), card.updateCelebration);
    r.optionalString(QStringLiteral("feedbackSent"), card.feedbackSent);
    if (r.ok() && card.feedbackSent
        && !QStringList{QStringLiteral("bug"), QStringLiteral("idea"), QStringLiteral("praise"), QStringLiteral("other")}
                .contains(*card.feedbackSent))
        r.fail(QStringLiteral("unknown feedback kind \"%1\"").arg(*card.feedbackSent));
    r.boolean(QStringLiteral("wave"), card.wave);
    r.boolean(QStringLiteral("reopened"), card.reopened);
    r.optionalNumber(QStringLiteral("meetingStartIn"), card.meetingStartIn, -Scenario::maxDuration,
                     Scenario::maxDuration);
    r.optionalString(QStringLiteral("callID"), card.callID);
    r.boolean(QStringLiteral("videoCall"), card.videoCall);
    readReply(r, card);
    readJoin(r, card);
    readInvite(r, card);
    ScenarioDevice::read(r, card.device);
    ScenarioAICard::readAIUsage(r, card.aiUsage);
    ScenarioAICard::readAsk(r, card.ask);
    ScenarioMessageMedia::read(r, card.messageMedia);
    if (auto tabs = r.take(QStringLiteral("liveTabs"))) {
        if (!tabs->isArray())
            r.fail(QStringLiteral("\"liveTabs\" must be a list of tab ids"));
        for (const QJsonValue &tab : tabs->toArray()) {
            if (!tab.isString() || !ScenarioCard::liveTabNames().contains(tab.toString())) {
                r.fail(QStringLiteral("unknown live tab %1")
                           .arg(QString::fromUtf8(QJsonDocument(QJsonArray{tab}).toJson(QJsonDocument::Compact))));
                break;
            }
            card.liveTabs.append(tab.toString());
        }
    }
    if (r.ok() && card.factory.isEmpty() && !card.setFields.contains(QStringLiteral("title"))
        && !card.setFields.contains(QStringLiteral("appName")) && !card.device)
        r.fail(QStringLiteral("a card needs a \"factory\", a \"title\", an \"appName\" or a \"device\""));
    return r.finish();
}

const QStringList &ScenarioCard::kindNames()
{
    // In the order of the card kinds' raw values.
    static const QStringList names = {
        QStringLiteral("standard"),      QStringLiteral("media"),
        QStringLiteral("tray"),          QStringLiteral("device"),
        QStringLiteral("call"),          QStringLiteral("missed"),
        QStringLiteral("battery"),       QStringLiteral("missedPill"),
        QStringLiteral("phone"),         QStringLiteral("meeting"),
        QStringLiteral("aiUsage"),       QStringLiteral("connection"),
        QStringLiteral("message"),       QStringLiteral("pomodoro"),
        QStringLiteral("pomodoroSetup"), QStringLiteral("pomodoroCountdown"),
    };
    return names;
}

const QStringList &ScenarioCard::factoryNames()
{
    static const QStringList names = {
        QStringLiteral("welcome"),
        QStringLiteral("notificationsConnected"),
        QStringLiteral("fullDiskAccessHint"),
        QStringLiteral("media"),
        QStringLiteral("mediaIntro"),
        QStringLiteral("meeting"),
        QStringLiteral("pending"),
        QStringLiteral("tray"),
        QStringLiteral("missedPill"),
        QStringLiteral("sample1"),
        QStringLiteral("sample2"),
        QStringLiteral("sample3"),
        QStringLiteral("sample4"),
        QStringLiteral("sample5"),
        QStringLiteral("sample6"),
        QStringLiteral("sample7"),
        QStringLiteral("sample8"),
        QStringLiteral("sample9"),
        QStringLiteral("sample10"),
    };
    return names;
}

const QStringList &ScenarioCard::replyServiceNames()
{
    static const QStringList names = {
        QStringLiteral("messages"),
        QStringLiteral("whatsApp"),
        QStringLiteral("whatsAppChat"),
        QStringLiteral("telegram"),
    };
    return names;
}

const QStringList &ScenarioCard::joinServiceNames()
{
    // In the order of MeetingJoin::Service.
    static const QStringList names = {
        QStringLiteral("teams"), QStringLiteral("zoom"),     QStringLiteral("meet"),
        QStringLiteral("webex"), QStringLiteral("facetime"), QStringLiteral("other"),
    };
    return names;
}

const QStringList &ScenarioCard::liveTabNames()
{
    static const QStringList names = {
        QStringLiteral("ai.claude"), QStringLiteral("ai.codex"), QStringLiteral("meeting"),
        QStringLiteral("pomodoro"),  QStringLiteral("media"),
    };
    return names;
}
