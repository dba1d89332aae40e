#include "sim/Scenario.h"
#include "sim/ScenarioReader.h"
#include "sim/ScenarioSteps.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

bool Scenario::usesController() const
{
    using A = ScenarioStep::Action;
    return std::any_of(steps.cbegin(), steps.cend(), [](const ScenarioStep &step) {
        switch (step.action) {
        case A::Present:
        case A::Row:
        case A::BusNotification:
        case A::ScreenLock:
        case A::Level:
        case A::Reply:
        case A::ReplyOutcome:
        case A::WebUnread:
        case A::React:
            return true;
        default:
            return false;
        }
    });
}

namespace ScenarioSteps {

bool readBusNotification(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("busNotification"));
    if (!value.isObject())
        return r.fail(QStringLiteral("\"busNotification\" must be {\"app\": …, \"summary\": …, \"body\": …}"));
    ScenarioReader n(value.toObject(), r.where() + QStringLiteral(".busNotification"), error);
    ScenarioBusNotification &note = step.busNotification;
    n.string(QStringLiteral("app"), note.app);
    n.string(QStringLiteral("summary"), note.summary);
    n.string(QStringLiteral("body"), note.body);
    n.string(QStringLiteral("desktopEntry"), note.desktopEntry);
    if (n.ok() && note.app.isEmpty() && note.summary.isEmpty())
        return n.fail(QStringLiteral("a notification needs \"app\" or \"summary\""));
    return n.finish();
}

bool readReplyOutcome(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    if (!readText(r, step, error))
        return false;
    static const QRegularExpression outcome(QStringLiteral("^(sent|failed \\S.*|uncertain \\S.*)$"));
    if (!outcome.match(step.text).hasMatch())
        return r.fail(QStringLiteral("\"replyOutcome\" takes \"sent\", \"failed <step>\" or \"uncertain <detail>\""));
    return true;
}

bool readWebUnread(ScenarioReader &r, ScenarioStep &step, QString *)
{
    const QJsonValue value = *r.take(QStringLiteral("webUnread"));
    const QString shape = QStringLiteral("\"webUnread\" must be {\"whatsapp\": [chat names], \"telegram\": [chat names]}");
    if (!value.isObject() || value.toObject().isEmpty())
        return r.fail(shape);
    const QJsonObject services = value.toObject();
    for (auto it = services.begin(); it != services.end(); ++it) {
        if (it.key() != QLatin1String("whatsapp") && it.key() != QLatin1String("telegram") || !it->isArray())
            return r.fail(shape);
        const QJsonArray chats = it->toArray();
        const bool names = std::all_of(chats.cbegin(), chats.cend(),
                                       [](const QJsonValue &chat) { return chat.isString() && !chat.toString().isEmpty(); });
        if (!names)
            return r.fail(shape);
    }
    step.webUnread = services;
    return true;
}

} // namespace ScenarioSteps
