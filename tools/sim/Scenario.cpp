#include "sim/Scenario.h"

#include "sim/ScenarioReader.h"
#include "sim/ScenarioSteps.h"
#include "sim/ScenarioOnboardingRig.h"
#include "sim/ScenarioTrayRig.h"
#include "Platform/AppCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

bool readStep(const QJsonValue &value, const QString &where, double &cursor, ScenarioStep &step, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = where + QStringLiteral(": a step must be an object");
        return false;
    }
    ScenarioReader r(value.toObject(), where, error);
    if (r.has(QStringLiteral("at")) && r.has(QStringLiteral("after")))
        return r.fail(QStringLiteral("give either \"at\" or \"after\", not both"));
    double at = cursor;
    if (r.has(QStringLiteral("at"))) {
        r.number(QStringLiteral("at"), at, 0, Scenario::maxDuration);
    } else if (r.has(QStringLiteral("after"))) {
        double after = 0;
        r.number(QStringLiteral("after"), after, 0, Scenario::maxDuration);
        at = cursor + after;
    }
    if (!r.ok())
        return false;
    if (at > Scenario::maxDuration)
        return r.fail(QStringLiteral("the step lies past %1 s").arg(Scenario::maxDuration));
    step.at = at;
    cursor = at;

    using A = ScenarioStep::Action;
    static const std::vector<std::pair<QString, A>> actions = {
        {QStringLiteral("post"), A::Post},
        {QStringLiteral("replaceAll"), A::ReplaceAll},
        {QStringLiteral("hover"), A::Hover},
        {QStringLiteral("discard"), A::Discard},
        {QStringLiteral("activate"), A::Activate},
        {QStringLiteral("remaining"), A::Remaining},
        {QStringLiteral("lock"), A::Lock},
        {QStringLiteral("lockLayout"), A::LockLayout},
        {QStringLiteral("textHidden"), A::TextHidden},
        {QStringLiteral("tray"), A::Tray},
        {QStringLiteral("dropTarget"), A::DropTarget},
        {QStringLiteral("ring"), A::Ring},
        {QStringLiteral("duration"), A::Duration},
        {QStringLiteral("reducedMotion"), A::ReducedMotion},
        {QStringLiteral("missedEntries"), A::MissedEntries},
        {QStringLiteral("missedEnabled"), A::MissedEnabled},
        {QStringLiteral("render"), A::Render},
        {QStringLiteral("advance"), A::Advance},
        {QStringLiteral("key"), A::Key},
        {QStringLiteral("focus"), A::Focus},
        {QStringLiteral("unlockClick"), A::UnlockClick},
        {QStringLiteral("volumeRing"), A::VolumeRing},
        {QStringLiteral("pointer"), A::Pointer},
        {QStringLiteral("drag"), A::Drag},
        {QStringLiteral("release"), A::Release},
        {QStringLiteral("tap"), A::Tap},
        {QStringLiteral("pull"), A::Pull},
        {QStringLiteral("endPull"), A::EndPull},
        {QStringLiteral("track"), A::Track},
        {QStringLiteral("mediaKey"), A::MediaKey},
        {QStringLiteral("lockGlyph"), A::LockGlyph},
        {QStringLiteral("unlock"), A::Unlock},
        {QStringLiteral("withdraw"), A::Withdraw},
        {QStringLiteral("withdrawChat"), A::WithdrawChat},
        {QStringLiteral("liveTab"), A::LiveTab},
        {QStringLiteral("pending"), A::Pending},
        {QStringLiteral("fulfil"), A::Fulfil},
        {QStringLiteral("missedList"), A::MissedList},
        {QStringLiteral("clearMissed"), A::ClearMissed},
        {QStringLiteral("pomodoro"), A::Pomodoro},
        {QStringLiteral("trayState"), A::TrayState},
        {QStringLiteral("meeting"), A::Meeting},
        {QStringLiteral("meetingSoon"), A::MeetingSoon},
        {QStringLiteral("answerInvite"), A::AnswerInvite},
        {QStringLiteral("missedRecord"), A::MissedRecord},
        {QStringLiteral("missedExpand"), A::MissedExpand},
        {QStringLiteral("missedRemove"), A::MissedRemove},
        {QStringLiteral("onboarding"), A::Onboarding},
        {QStringLiteral("present"), A::Present},
        {QStringLiteral("row"), A::Row},
        {QStringLiteral("busNotification"), A::BusNotification},
        {QStringLiteral("screenLock"), A::ScreenLock},
        {QStringLiteral("level"), A::Level},
        {QStringLiteral("reply"), A::Reply},
        {QStringLiteral("replyOutcome"), A::ReplyOutcome},
        {QStringLiteral("webUnread"), A::WebUnread},
        {QStringLiteral("react"), A::React},
    };
    const QJsonObject object = value.toObject();
    int found = 0;
    for (const auto &[key, action] : actions) {
        if (object.contains(key)) {
            ++found;
            step.action = action;
        }
    }
    if (found != 1)
        return r.fail(found == 0 ? QStringLiteral("a step needs one action")
                                 : QStringLiteral("a step takes only one action"));

    switch (step.action) {
    case A::Post:
    case A::ReplaceAll:
    case A::Row:
    case A::Withdraw:
    case A::MissedRecord:
    case A::Pending:
    case A::Fulfil: {
        const QString key = ScenarioStep::actionName(step.action);
        const QJsonValue card = *r.take(key);
        if (!ScenarioCard::read(card, where + QStringLiteral(".") + key, step.card, error))
            return false;
        break;
    }
    case A::Hover: {
        const QJsonValue hover = *r.take(QStringLiteral("hover"));
        if (!hover.isObject())
            return r.fail(QStringLiteral("\"hover\" must be {\"card\": bool, \"notch\": bool}"));
        ScenarioReader h(hover.toObject(), where + QStringLiteral(".hover"), error);
        h.boolean(QStringLiteral("card"), step.hoverCard);
        h.boolean(QStringLiteral("notch"), step.hoverNotch);
        if (!h.finish())
            return false;
        break;
    }
    case A::Discard:
    case A::Activate:
    case A::Render:
    case A::Tap:
    case A::EndPull:
    case A::LockGlyph:
    case A::MissedList:
    case A::ClearMissed: {
        const QString key = ScenarioStep::actionName(step.action);
        bool yes = false;
        r.boolean(key, yes);
        if (r.ok() && !yes)
            return r.fail(QStringLiteral("\"%1\" takes true").arg(key));
        break;
    }
    case A::Remaining:
        r.number(QStringLiteral("remaining"), step.number, 0, Scenario::maxDuration);
        break;
    case A::Duration:
        r.number(QStringLiteral("duration"), step.number, 0.05, Scenario::maxDuration);
        break;
    case A::MissedExpand:
    case A::MissedRemove: {
        int row = 0;
        r.integer(ScenarioStep::actionName(step.action), row, 0, 99);
        step.number = row;
        break;
    }
    case A::MissedEntries: {
        int entries = 0;
        r.integer(QStringLiteral("missedEntries"), entries, 0, 50);
        step.number = entries;
        break;
    }
    case A::Lock:
        r.boolean(QStringLiteral("lock"), step.flag);
        break;
    case A::LockLayout:
        r.boolean(QStringLiteral("lockLayout"), step.flag);
        break;
    case A::TextHidden:
        r.boolean(QStringLiteral("textHidden"), step.flag);
        break;
    case A::Tray:
        r.boolean(QStringLiteral("tray"), step.flag);
        break;
    case A::Onboarding: {
        const QJsonValue onboarding = *r.take(QStringLiteral("onboarding"));
        if (!onboarding.isObject())
            return r.fail(QStringLiteral("\"onboarding\" takes an object"));
        if (const QString wrong = ScenarioOnboardingRig::check(onboarding.toObject()); !wrong.isEmpty())
            return r.fail(wrong);
        step.onboarding = onboarding.toObject();
        break;
    }
    case A::TrayState: {
        const QJsonValue state = *r.take(QStringLiteral("trayState"));
        if (!state.isObject())
            return r.fail(QStringLiteral("\"trayState\" takes an object"));
        if (const QString wrong = ScenarioTrayRig::check(state.toObject()); !wrong.isEmpty())
            return r.fail(wrong);
        step.trayState = state.toObject();
        break;
    }
    case A::ReducedMotion:
        r.boolean(QStringLiteral("reducedMotion"), step.flag);
        break;
    case A::MissedEnabled:
        r.boolean(QStringLiteral("missedEnabled"), step.flag);
        break;
    case A::Ring:
        r.optionalString(QStringLiteral("ring"), step.callID);
        break;
    case A::DropTarget: {
        const QJsonValue point = *r.take(QStringLiteral("dropTarget"));
        const QJsonArray a = point.toArray();
        if (point.isNull())
            break;
        if (!point.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()
            || std::abs(a[0].toDouble()) > 10000 || std::abs(a[1].toDouble()) > 10000)
            return r.fail(QStringLiteral("\"dropTarget\" must be [x, y] in panel points, or null"));
        step.dropPoint = QPointF(a[0].toDouble(), a[1].toDouble());
        break;
    }
    case A::Key:
        if (!ScenarioSteps::readKey(r, step, error))
            return false;
        break;
    case A::Focus:
        if (!ScenarioSteps::readFocus(r, step, error))
            return false;
        break;
    case A::Pointer:
        if (!ScenarioSteps::readPointer(r, step, error))
            return false;
        break;
    case A::UnlockClick:
        if (!ScenarioSteps::readUnlockClick(r, step))
            return false;
        break;
    case A::Track:
        if (!ScenarioSteps::readTrack(r, step, error))
            return false;
        break;
    case A::MediaKey:
    case A::Level:
        if (!ScenarioSteps::readMediaKey(r, step, error))
            return false;
        break;
    case A::VolumeRing:
        r.boolean(QStringLiteral("volumeRing"), step.flag);
        break;
    case A::Unlock:
        r.boolean(QStringLiteral("unlock"), step.flag);
        break;
    case A::ScreenLock:
        r.boolean(QStringLiteral("screenLock"), step.flag);
        break;
    case A::Present:
    case A::Reply:
    case A::React:
        if (!ScenarioSteps::readText(r, step, error))
            return false;
        break;
    case A::ReplyOutcome:
        if (!ScenarioSteps::readReplyOutcome(r, step, error))
            return false;
        break;
    case A::BusNotification:
        if (!ScenarioSteps::readBusNotification(r, step, error))
            return false;
        break;
    case A::WebUnread:
        if (!ScenarioSteps::readWebUnread(r, step, error))
            return false;
        break;
    case A::WithdrawChat:
    case A::LiveTab:
        if (!ScenarioSteps::readText(r, step, error))
            return false;
        break;
    case A::Pomodoro:
        if (!ScenarioSteps::readPomodoro(r, step, error))
            return false;
        break;
    case A::Drag:
    case A::Release:
        r.number(ScenarioStep::actionName(step.action), step.number, -10000, 10000);
        break;
    case A::Pull:
        r.number(QStringLiteral("pull"), step.number, 0, 10000);
        break;
    case A::Meeting:
        if (!ScenarioSteps::readMeeting(r, step, error))
            return false;
        break;
    case A::MeetingSoon:
        if (!ScenarioSteps::readMeetingSoon(r, step, error))
            return false;
        break;
    case A::AnswerInvite:
        if (!ScenarioSteps::readText(r, step, error))
            return false;
        if (!QStringList{QStringLiteral("accept"), QStringLiteral("maybe"), QStringLiteral("decline")}.contains(step.text))
            return r.fail(QStringLiteral("\"answerInvite\" takes accept, maybe or decline"));
        break;
    case A::Advance: {
        double seconds = 0;
        r.number(QStringLiteral("advance"), seconds, 0, Scenario::maxDuration);
        step.at = cursor = at + seconds;
        if (r.ok() && step.at > Scenario::maxDuration)
            return r.fail(QStringLiteral("the step lies past %1 s").arg(Scenario::maxDuration));
        break;
    }
    }
    return r.finish();
}

} // namespace

QString ScenarioStep::actionName(Action action)
{
    switch (action) {
    case Action::Post:
        return QStringLiteral("post");
    case Action::ReplaceAll:
        return QStringLiteral("replaceAll");
    case Action::Hover:
        return QStringLiteral("hover");
    case Action::Discard:
        return QStringLiteral("discard");
    case Action::Activate:
        return QStringLiteral("activate");
    case Action::Remaining:
        return QStringLiteral("remaining");
    case Action::Lock:
        return QStringLiteral("lock");
    case Action::LockLayout:
        return QStringLiteral("lockLayout");
    case Action::TextHidden:
        return QStringLiteral("textHidden");
    case Action::Tray:
        return QStringLiteral("tray");
    case Action::DropTarget:
        return QStringLiteral("dropTarget");
    case Action::Ring:
        return QStringLiteral("ring");
    case Action::Duration:
        return QStringLiteral("duration");
    case Action::ReducedMotion:
        return QStringLiteral("reducedMotion");
    case Action::MissedEntries:
        return QStringLiteral("missedEntries");
    case Action::MissedEnabled:
        return QStringLiteral("missedEnabled");
    case Action::Render:
        return QStringLiteral("render");
    case Action::Advance:
        return QStringLiteral("advance");
    case Action::Key:
        return QStringLiteral("key");
    case Action::Focus:
        return QStringLiteral("focus");
    case Action::UnlockClick:
        return QStringLiteral("unlockClick");
    case Action::VolumeRing:
        return QStringLiteral("volumeRing");
    case Action::Pointer:
        return QStringLiteral("pointer");
    case Action::Drag:
        return QStringLiteral("drag");
    case Action::Release:
        return QStringLiteral("release");
    case Action::Tap:
        return QStringLiteral("tap");
    case Action::Pull:
        return QStringLiteral("pull");
    case Action::EndPull:
        return QStringLiteral("endPull");
    case Action::Track:
        return QStringLiteral("track");
    case Action::MediaKey:
        return QStringLiteral("mediaKey");
    case Action::LockGlyph:
        return QStringLiteral("lockGlyph");
    case Action::Unlock:
        return QStringLiteral("unlock");
    case Action::Withdraw:
        return QStringLiteral("withdraw");
    case Action::WithdrawChat:
        return QStringLiteral("withdrawChat");
    case Action::LiveTab:
        return QStringLiteral("liveTab");
    case Action::Pending:
        return QStringLiteral("pending");
    case Action::Fulfil:
        return QStringLiteral("fulfil");
    case Action::MissedList:
        return QStringLiteral("missedList");
    case Action::ClearMissed:
        return QStringLiteral("clearMissed");
    case Action::Pomodoro:
        return QStringLiteral("pomodoro");
    case Action::TrayState:
        return QStringLiteral("trayState");
    case Action::Onboarding:
        return QStringLiteral("onboarding");
    case Action::Meeting:
        return QStringLiteral("meeting");
    case Action::MeetingSoon:
        return QStringLiteral("meetingSoon");
    case Action::AnswerInvite:
        return QStringLiteral("answerInvite");
    case Action::MissedRecord:
        return QStringLiteral("missedRecord");
    case Action::MissedExpand:
        return QStringLiteral("missedExpand");
    case Action::MissedRemove:
        return QStringLiteral("missedRemove");
    case Action::Present:
        return QStringLiteral("present");
    case Action::Row:
        return QStringLiteral("row");
    case Action::BusNotification:
        return QStringLiteral("busNotification");
    case Action::ScreenLock:
        return QStringLiteral("screenLock");
    case Action::Level:
        return QStringLiteral("level");
    case Action::Reply:
        return QStringLiteral("reply");
    case Action::React:
        return QStringLiteral("react");
    case Action::ReplyOutcome:
        return QStringLiteral("replyOutcome");
    case Action::WebUnread:
        return QStringLiteral("webUnread");
    }
    return {};
}

const QStringList &ScenarioStep::hudKindNames()
{
    static const QStringList names = {
        QStringLiteral("volume"),   QStringLiteral("brightness"),
        QStringLiteral("unlock"),   QStringLiteral("externalBrightness"),
        QStringLiteral("capsLock"), QStringLiteral("focus"),
    };
    return names;
}

std::optional<Scenario> Scenario::parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (error)
            *error = QStringLiteral("a scenario must be a JSON object");
        return std::nullopt;
    }

    Scenario scenario;
    ScenarioReader r(document.object(), QStringLiteral("scenario"), error);
    r.string(QStringLiteral("name"), scenario.name);
    if (auto geometry = r.take(QStringLiteral("geometry"))) {
        if (!geometry->isObject()) {
            r.fail(QStringLiteral("\"geometry\" must be an object"));
            return std::nullopt;
        }
        ScenarioReader g(geometry->toObject(), QStringLiteral("geometry"), error);
        g.size(QStringLiteral("notch"), scenario.geometry.notchSize, 1000);
        g.boolean(QStringLiteral("hardwareNotch"), scenario.geometry.hasHardwareNotch);
        g.size(QStringLiteral("panel"), scenario.geometry.panelSize, 10000);
        g.number(QStringLiteral("scale"), scenario.geometry.backingScale, 0.5, 8);
        if (!g.finish())
            return std::nullopt;
    }
    r.number(QStringLiteral("duration"), scenario.displayDuration, 0.05, maxDuration);
    r.boolean(QStringLiteral("reducedMotion"), scenario.reducedMotion);
    r.boolean(QStringLiteral("missedEnabled"), scenario.missedEnabled);
    r.integer(QStringLiteral("missedEntries"), scenario.missedEntries, 0, 50);
    r.string(QStringLiteral("catalog"), scenario.catalog);
    r.optionalNumber(QStringLiteral("until"), scenario.until, 0, maxDuration);
    if (auto media = r.take(QStringLiteral("media"))) {
        if (!ScenarioSteps::readMedia(*media, scenario.media, error))
            return std::nullopt;
    }
    if (auto render = r.take(QStringLiteral("render"))) {
        if (!render->isArray())
            r.fail(QStringLiteral("\"render\" must be a list of times"));
        for (const QJsonValue &time : render->toArray()) {
            if (!time.isDouble() || !std::isfinite(time.toDouble()) || time.toDouble() < 0
                || time.toDouble() > maxDuration) {
                r.fail(QStringLiteral("\"render\" times must lie between 0 and %1").arg(maxDuration));
                break;
            }
            scenario.renderTimes.push_back(time.toDouble());
        }
        std::sort(scenario.renderTimes.begin(), scenario.renderTimes.end());
    }
    if (auto steps = r.take(QStringLiteral("steps"))) {
        if (!steps->isArray()) {
            r.fail(QStringLiteral("\"steps\" must be a list"));
            return std::nullopt;
        }
        double cursor = 0;
        int index = 0;
        for (const QJsonValue &value : steps->toArray()) {
            ScenarioStep step;
            if (!readStep(value, QStringLiteral("steps[%1]").arg(index), cursor, step, error))
                return std::nullopt;
            scenario.steps.push_back(std::move(step));
            ++index;
        }
        std::stable_sort(scenario.steps.begin(), scenario.steps.end(),
                         [](const ScenarioStep &a, const ScenarioStep &b) { return a.at < b.at; });
    }
    if (!r.finish())
        return std::nullopt;
    return scenario;
}

std::optional<Scenario> Scenario::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // A scenario is a small hand-written file; refuse anything that is clearly not one.
    constexpr qint64 maxBytes = 4 * 1024 * 1024;
    if (file.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("%1 is larger than 4 MB").arg(path);
        return std::nullopt;
    }
    std::optional<Scenario> scenario = parse(file.readAll(), error);
    if (scenario && !scenario->catalog.isEmpty()) {
        // The catalog's place is written from the scenario's folder; it must be readable.
        scenario->catalog = QFileInfo(path).dir().absoluteFilePath(scenario->catalog);
        QString why;
        AppCatalog::readCatalogFile(scenario->catalog, &why);
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("scenario: \"catalog\": %1").arg(why);
            return std::nullopt;
        }
    }
    return scenario;
}
