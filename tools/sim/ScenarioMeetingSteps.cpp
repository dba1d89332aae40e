#include "sim/ScenarioSteps.h"

namespace {

const QStringList &scenarioMeetingServices()
{
    static const QStringList names = {QStringLiteral("teams"), QStringLiteral("zoom"), QStringLiteral("meet"),
                                      QStringLiteral("discord")};
    return names;
}

void readControlState(ScenarioReader &r, const QString &key, std::optional<bool> &out)
{
    if (auto value = r.take(key)) {
        if (value->isNull())
            out.reset();
        else if (!value->isBool())
            r.fail(QStringLiteral("\"%1\" must be true, false or null").arg(key));
        else
            out = value->toBool();
    }
}

} // namespace

namespace ScenarioSteps {

bool readMeeting(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("meeting"));
    if (value.isNull())
        return true;
    if (!value.isObject())
        return r.fail(QStringLiteral("\"meeting\" must be {\"service\": …, \"since\": …, …}, or null"));
    ScenarioReader m(value.toObject(), r.where() + QStringLiteral(".meeting"), error);
    ScenarioMeeting meeting;
    m.string(QStringLiteral("service"), meeting.service);
    m.string(QStringLiteral("bundleID"), meeting.bundleID);
    m.number(QStringLiteral("since"), meeting.since, -100 * 3600, Scenario::maxDuration);
    readControlState(m, QStringLiteral("micMuted"), meeting.micMuted);
    readControlState(m, QStringLiteral("cameraOn"), meeting.cameraOn);
    readControlState(m, QStringLiteral("sharing"), meeting.sharing);
    readControlState(m, QStringLiteral("deafened"), meeting.deafened);
    if (m.ok() && !scenarioMeetingServices().contains(meeting.service))
        return m.fail(QStringLiteral("unknown meeting service \"%1\" (one of %2)")
                          .arg(meeting.service, scenarioMeetingServices().join(QStringLiteral(", "))));
    step.meeting = meeting;
    return m.finish();
}

bool readMeetingSoon(ScenarioReader &r, ScenarioStep &step, QString *error)
{
    const QJsonValue value = *r.take(QStringLiteral("meetingSoon"));
    if (!value.isObject())
        return r.fail(QStringLiteral("\"meetingSoon\" must be {\"title\": …, \"startIn\": …, \"service\": …, \"url\": …}"));
    ScenarioReader m(value.toObject(), r.where() + QStringLiteral(".meetingSoon"), error);
    ScenarioMeetingSoon soon;
    QString service = QStringLiteral("other");
    QString url = QStringLiteral("https://example.com/riunione");
    m.string(QStringLiteral("title"), soon.title);
    m.number(QStringLiteral("startIn"), soon.startIn, -Scenario::maxDuration, Scenario::maxDuration);
    m.string(QStringLiteral("service"), service);
    m.string(QStringLiteral("url"), url);
    if (!m.ok())
        return false;
    const qsizetype index = ScenarioCard::joinServiceNames().indexOf(service);
    if (index < 0)
        return m.fail(QStringLiteral("unknown service \"%1\" (one of %2)")
                          .arg(service, ScenarioCard::joinServiceNames().join(QStringLiteral(", "))));
    soon.join = MeetingJoin{QUrl(url), MeetingJoin::Service(index)};
    step.meetingSoon = soon;
    return m.finish();
}

} // namespace ScenarioSteps
