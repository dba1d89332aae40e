/*
 * Reads a JSON scenario into a Scenario. load() limits the file's size, hands its bytes to
 * parse(), then resolves the catalog path against the scenario's folder and checks that it reads.
 * parse() takes the top-level keys through a ScenarioReader (geometry, settings, media, render
 * times and steps) and ends with finish(). readStep fixes each step's time from "at", "after" or a
 * running cursor, picks its single action from a name table and reads that action's value; the
 * steps are then stably sorted by time. actionName maps actions back to the same key names, and
 * formatHelp returns the user-facing text for the format.
 */
#include "Notch/Sim/Scenario.h"

#include "Notch/Sim/ScenarioReader.h"
#include "Notch/Sim/ScenarioSteps.h"
#include "Notch/Sim/ScenarioTrayRig.h"
#include "Platform/AppCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

// Fills step from one element of "steps". cursor carries the time of the previous step in file
// order and is moved to this step's time, so a following step with "after" or with no time counts
// from it. Returns false as soon as any part is rejected.
bool readStep(const QJsonValue &value, const QString &where, double &cursor, ScenarioStep &step, QString *error)
{
    // Checked before a reader is built, because ScenarioReader is given value.toObject() and a
    // non-object would read as empty.
    if (!value.isObject()) {
        if (error)
            *error = where + QStringLiteral(": a step must be an object");
        return false;
    }
    ScenarioReader r(value.toObject(), where, error);
    // Both keys name the step's time, so giving both is rejected rather than one of them winning.
    if (r.has(QStringLiteral("at")) && r.has(QStringLiteral("after")))
        return r.fail(QStringLiteral("give either \"at\" or \"after\", not both"));
    // Without either key the step takes the cursor's time. e.g. steps {at: 2}, {after: 1.5}, {}
    // get 2, 3.5 and 3.5.
    double at = cursor;
    if (r.has(QStringLiteral("at"))) {
        r.number(QStringLiteral("at"), at, 0, Scenario::maxDuration);
    } else if (r.has(QStringLiteral("after"))) {
        double after = 0;
        r.number(QStringLiteral("after"), after, 0, Scenario::maxDuration);
        at = cursor + after;
    }
    // Stops before any action is read when the time was malformed or out of range.
    if (!r.ok())
        return false;
    // "at" and "after" are each range-checked alone, so cursor + after can still pass the limit;
    // e.g. a cursor one second short of maxDuration with after 2.
    if (at > Scenario::maxDuration)
        return r.fail(QStringLiteral("the step lies past %1 s").arg(Scenario::maxDuration));
    step.at = at;
    // The cursor moves before the action is read; Advance below moves it again.
    cursor = at;

    using A = ScenarioStep::Action;
    // Key names to actions, built once. It must use the same names as actionName, because several
    // cases below read their value back under actionName(step.action).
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
    };
    const QJsonObject object = value.toObject();
    int found = 0;
    // The scan reads the raw object, not the reader, so it takes no key. found counts how many
    // action keys the object holds; with exactly one, step.action is that action.
    for (const auto &[key, action] : actions) {
        if (object.contains(key)) {
            ++found;
            step.action = action;
        }
    }
    // e.g. {"post": ..., "hover": ...} counts 2 and {"at": 3} counts 0; both are rejected.
    if (found != 1)
        return r.fail(found == 0 ? QStringLiteral("a step needs one action")
                                 : QStringLiteral("a step takes only one action"));

    switch (step.action) {
    case A::Post:
    case A::ReplaceAll:
    case A::Withdraw:
    case A::Pending:
    // These five actions each carry a CARD under their own key. take() is dereferenced directly
    // because the scan above has just found that key, and the card's errors are reported under a
    // path such as steps[2].post.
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
        // A nested reader over the hover object gives its own error path, and its finish() decides
        // whether hover was accepted.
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
    // These actions carry no value. Their key must be true and false is rejected, not ignored; a
    // non-boolean is left for r.boolean to report, hence the r.ok() test.
    case A::ClearMissed: {
        const QString key = ScenarioStep::actionName(step.action);
        bool yes = false;
        r.boolean(key, yes);
        if (r.ok() && !yes)
            return r.fail(QStringLiteral("\"%1\" takes true").arg(key));
        break;
    }
    case A::Remaining:
        // Seconds of hold left; zero is allowed.
        r.number(QStringLiteral("remaining"), step.number, 0, Scenario::maxDuration);
        break;
    case A::Duration:
        // The hold has a floor of 0.05 s, the same floor parse() uses for the top-level
        // "duration".
        r.number(QStringLiteral("duration"), step.number, 0.05, Scenario::maxDuration);
        break;
    case A::MissedEntries: {
        int entries = 0;
        // Read as an integer from 0 to 50, then stored in the same double field the number actions
        // use.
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
    // ScenarioTrayRig::check returns an error text, empty when the object is accepted; the object
    // is then kept whole for later use.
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
        // Optional string, so null is accepted and means no call rings.
        r.optionalString(QStringLiteral("ring"), step.callID);
        break;
    case A::DropTarget: {
        const QJsonValue point = *r.take(QStringLiteral("dropTarget"));
        const QJsonArray a = point.toArray();
        // null leaves dropPoint untouched, meaning the drag has left. Any other value must be two
        // numbers, each within ±10000 panel points, e.g. [240, 20].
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
        if (!ScenarioSteps::readMediaKey(r, step, error))
            return false;
        break;
    case A::VolumeRing:
        r.boolean(QStringLiteral("volumeRing"), step.flag);
        break;
    case A::Unlock:
        r.boolean(QStringLiteral("unlock"), step.flag);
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
        // Drag and release share one reader call and one range, −10000 to 10000 points; the sign
        // gives the direction.
        r.number(ScenarioStep::actionName(step.action), step.number, -10000, 10000);
        break;
    case A::Pull:
        // A pull only goes down, so its range starts at 0.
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
        // The text is read first, then limited to the three answers; any other word fails the
        // step.
        if (!QStringList{QStringLiteral("accept"), QStringLiteral("maybe"), QStringLiteral("decline")}.contains(step.text))
            return r.fail(QStringLiteral("\"answerInvite\" takes accept, maybe or decline"));
        break;
    case A::Advance: {
        double seconds = 0;
        r.number(QStringLiteral("advance"), seconds, 0, Scenario::maxDuration);
        // Advance changes nothing itself: it moves this step's time and the cursor forward by
        // seconds. e.g. a step at 2 with advance 2.5 gets 4.5, and a following step with no time
        // also runs at 4.5.
        step.at = cursor = at + seconds;
        // Checked again after the sum, since seconds alone passed its own range.
        if (r.ok() && step.at > Scenario::maxDuration)
            return r.fail(QStringLiteral("the step lies past %1 s").arg(Scenario::maxDuration));
        break;
    }
    }
    // The step is accepted only if the reader ends without a failure.
    return r.finish();
}

} // namespace

// Inverse of the table in readStep. readStep reads some values back under this name, so a renamed
// key must change in both places.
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
    case Action::Meeting:
        return QStringLiteral("meeting");
    case Action::MeetingSoon:
        return QStringLiteral("meetingSoon");
    case Action::AnswerInvite:
        return QStringLiteral("answerInvite");
    }
    return {};
}

// The HUD kinds a key step may name, built once and returned by reference; they match the kinds
// formatHelp lists for "key".
const QStringList &ScenarioStep::hudKindNames()
{
    static const QStringList names = {
        QStringLiteral("volume"),   QStringLiteral("brightness"),
        QStringLiteral("unlock"),   QStringLiteral("externalBrightness"),
        QStringLiteral("capsLock"), QStringLiteral("focus"),
    };
    return names;
}

// Returns nullopt on any rejection. The message goes to *error when error is given, prefixed with
// a path such as scenario, geometry or steps[4].
std::optional<Scenario> Scenario::parse(const QByteArray &json, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // The offset is the byte position where parsing stopped; e.g. a missing brace at offset 57
    // reports "at offset 57".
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
    // Geometry is optional; without it scenario.geometry keeps its defaults. The notch is bounded
    // by 1000 points, the panel by 10000, and the scale lies from 0.5 to 8.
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
    // The same 0.05 s floor as the "duration" step action.
    r.number(QStringLiteral("duration"), scenario.displayDuration, 0.05, maxDuration);
    r.boolean(QStringLiteral("reducedMotion"), scenario.reducedMotion);
    r.boolean(QStringLiteral("missedEnabled"), scenario.missedEnabled);
    r.integer(QStringLiteral("missedEntries"), scenario.missedEntries, 0, 50);
    r.string(QStringLiteral("catalog"), scenario.catalog);
    // Optional: when absent, until stays unset and the run ends when the notch is idle.
    r.optionalNumber(QStringLiteral("until"), scenario.until, 0, maxDuration);
    // Media has its own reader in ScenarioSteps, which reports through the same error pointer.
    if (auto media = r.take(QStringLiteral("media"))) {
        if (!ScenarioSteps::readMedia(*media, scenario.media, error))
            return std::nullopt;
    }
    if (auto render = r.take(QStringLiteral("render"))) {
        if (!render->isArray())
            r.fail(QStringLiteral("\"render\" must be a list of times"));
        // Each time must be a finite number from 0 to maxDuration, and the first bad one ends the
        // loop. The accepted times are sorted, so [1.2, 0.3] becomes [0.3, 1.2].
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
        // The cursor starts at 0, so a first step without a time runs at the start. index names
        // the step in error paths such as steps[3].
        double cursor = 0;
        int index = 0;
        for (const QJsonValue &value : steps->toArray()) {
            ScenarioStep step;
            if (!readStep(value, QStringLiteral("steps[%1]").arg(index), cursor, step, error))
                return std::nullopt;
            scenario.steps.push_back(std::move(step));
            ++index;
        }
        // Stable, so steps at the same time keep file order. "at" can place a step before earlier
        // ones: with steps at 5 and at 2, the 2 s step runs first, yet a third step with no time
        // still takes 2, because the cursor follows file order, not the sorted order.
        std::stable_sort(scenario.steps.begin(), scenario.steps.end(),
                         [](const ScenarioStep &a, const ScenarioStep &b) { return a.at < b.at; });
    }
    // Runs last, after every key has been taken, so the reader can judge the whole object.
    if (!r.finish())
        return std::nullopt;
    return scenario;
}

// Reads the file, then parses it. Every failure, including an unreadable catalog, returns nullopt
// with the reason in *error when error is given.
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
    // A relative catalog name is resolved against the scenario's folder, e.g. apps.json next to
    // the scenario file; an absolute path passes through QDir::absoluteFilePath unchanged.
    if (scenario && !scenario->catalog.isEmpty()) {
        // The catalog's place is written from the scenario's folder; it must be readable.
        scenario->catalog = QFileInfo(path).dir().absoluteFilePath(scenario->catalog);
        QString why;
        // The catalog is read here only to check it: the result is dropped and only a non-empty
        // why fails the load.
        AppCatalog::readCatalogFile(scenario->catalog, &why);
        if (!why.isEmpty()) {
            if (error)
                *error = QStringLiteral("scenario: \"catalog\": %1").arg(why);
            return std::nullopt;
        }
    }
    return scenario;
}

// Static text for users. It has to follow readStep and parse when keys, defaults or ranges change,
// e.g. the 0 to 50 range of missedEntries.
QString Scenario::formatHelp()
{
    return QStringLiteral(R"(Scenario format (JSON):

{
  "name": "a label",                               optional
  "geometry": {"notch": [185, 32], "hardwareNotch": true,
               "panel": [640, 300], "scale": 2},   the screen; these are the defaults
  "duration": 5,            the user's hold for plain cards in seconds (3, 5 or 8)
  "reducedMotion": false,   the process-wide reduced-motion flag
  "missedEnabled": true,    the missed list takes the cards that end unseen
  "missedEntries": 0,       entries the missed list holds at the start (0 to 50)
  "catalog": "apps.json",   installed applications, in the applications.json format
                            (see src/Platform/AppCatalog.h), from the scenario's folder;
                            a card with one of their bundleIdentifiers shows the app's
                            icon (and its name when "appName" is not given). Without
                            it no application is installed and cards keep their symbol
  "render": [0.3, 1.2],     also print the render state at these times
  "until": 12,              run to this time; without it, until the notch is idle
                            and nothing is queued after the last step
  "media": {"output": "", "volume": 0.5, "muted": false, "brightness": 0.5}
                            the output device the media card names (such as
                            "Altoparlanti MacBook Pro"; "" shows no pill), the
                            output's volume and mute and the
                            built-in panel's brightness (null: no panel) that the
                            media keys drive; these are the defaults
  "steps": [ ... ]
}

Every step has one action and a time: "at" (seconds from the start) or "after"
(seconds after the step before it in the file); without either it runs at the time
of the step before it. Actions:

  {"post": CARD}               hand a card to the notch (NotchModel.post)
  {"replaceAll": CARD}         empty the queue and show CARD next (the goodbye road)
  {"hover": {"card": true, "notch": false}}   where the pointer is
  {"discard": true}            the shown card is discarded (drag to discard)
  {"activate": true}           the user acted on the shown card (never missed)
  {"remaining": 0}             set the hold left on the shown card, in seconds
  {"lock": true}               the screen is locked / unlocked
  {"lockLayout": true}         the lock-screen layout is on / off (the card 50 pt
                               below the notch); off hands its stack to the missed list
  {"textHidden": true}         card texts are hidden (locked, "hideTextWhenLocked" on)
  {"tray": true}               the file tray opens (false: closes)
  {"trayState": {"files": ["a.pdf"], "expanded": true}}   the tray's files and state:
                               files, remove, expanded, scroll, draggingOut, send,
                               job, result {title, files}, note, tool
  {"dropTarget": [240, 20]}    files are dragged over the drop zone at that panel
                               point; null: the drag left
  {"ring": "call-1"}           that call rings now; null: no call rings
  {"duration": 8}              change the hold for plain cards
  {"reducedMotion": true}      change the reduced-motion flag
  {"missedEntries": 3}         the missed list now holds that many entries
  {"missedEnabled": false}     the missed list stops taking cards
  {"render": true}             print the render state now
  {"advance": 2.5}             nothing; the following steps come 2.5 s later
  {"key": {"kind": "volume", "level": 0.6, "direction": 1, "muted": false, "hold": 1.6}}
                               a key press shows its HUD: kind volume, brightness,
                               externalBrightness, capsLock, unlock or focus; level
                               (clamped to 0…1), direction (+1, -1, 0), muted and
                               hold are optional (hold: 1.6 s, 1.1 for capsLock, 2.2
                               for focus, 2.4 for unlock; null: no time limit)
  {"focus": {"name": "Lavoro", "symbol": "moon.fill", "active": true}}
                               the Focus mode changed (its HUD shows for 2.2 s)
  {"unlockClick": 0.55}        the padlock clicks open that many seconds from now;
                               null: never (the closed padlock of the lock screen)
  {"volumeRing": false}        level HUDs are drawn as a bar (true: as a ring)
  {"pointer": {"x": 320, "y": 90, "card": true, "notch": false}}
                               the pointer poll: over the card, over the notch, at
                               (x, y) in panel points; without x and y it has left
  {"drag": 90}                 the shown card is dragged 90 pt down (negative: up)
  {"release": 90}              the drag ends, its predicted end 90 pt down
  {"tap": true}                the shown card is tapped
  {"pull": 20}                 the idle notch is pulled 20 pt down
  {"endPull": true}            the pull is let go
  {"track": {"title": "Brano", "artist": "Artista", "album": "", "source":
             "org.gnome.Rhythmbox3", "duration": 200, "position": 0, "playing": true,
             "artwork": true}}
                               a player reports what it plays (source: its desktop-
                               entry id; a browser's gives the video layout); a new
                               playing track brings the media card; null: nothing plays
  {"mediaKey": "volumeUp"}     a media key: volumeUp, volumeDown, mute, brightnessUp or
                               brightnessDown; {"key": …, "fine": true} for the fine step
  {"lockGlyph": true}          the screen locked with the unlock animation on: the
                               padlock shows under the notch when nothing else does
  {"unlock": true}             unlocked: the padlock grows into the unlock HUD
                               (false: it closes without the unlock animation)
  {"withdraw": CARD}           the notification with CARD's bundleIdentifier, title
                               and body left Notification Center: its cards go
  {"withdrawChat": "wt:whatsapp:anna rossi"}   that chat was read elsewhere
  {"liveTab": "meeting"}       the live-tabs pill asks for that tab
  {"pending": CARD}            a placeholder for CARD's application (give
                               "bundleIdentifier"; the text is not readable yet)
  {"fulfil": CARD}             the real card: it takes its placeholder's place, or
                               is posted when there is none
  {"missedList": true}         the missed list card opens (or closes when open)
  {"clearMissed": true}        the missed list is cleared from its card
  {"pomodoro": "start 25"}     the focus timer: "start N" (minutes, 1 to 120), "pause",
                               "resume", "stop", "open" (the tile: setup or running card),
                               "close" (the setup card's close) or "draft N" (the dial)
  {"meeting": {"service": "discord", "since": -42, "micMuted": true, "cameraOn": null,
               "sharing": false, "deafened": null}}
                               the meeting monitor follows a call: service teams, zoom,
                               meet or discord, started "since" seconds from now (negative:
                               ago); each control state true, false or null (not known);
                               optional "bundleID". null: no meeting. The meeting card (a
                               card of kind meeting, or the "meeting" factory) shows it
  {"meetingSoon": {"title": "Standup", "startIn": 45, "service": "zoom",
                   "url": "https://zoom.us/j/1"}}
                               the meeting-soon watcher announces a meeting starting
                               "startIn" seconds from now: its card is posted
  {"answerInvite": "maybe"}    the shown invitation card was answered (accept, maybe or
                               decline): its chips show the choice; nothing is sent

CARD: {"factory": NAME} and/or fields; fields override the factory's values.
  factories: welcome, notificationsConnected, fullDiskAccessHint, media, mediaIntro,
             meeting, pending (needs "bundleIdentifier"), tray, missedPill,
             sample1 ... sample10 (the demonstration cards)
  fields:    kind (standard, media, tray, device, call, missed, battery, missedPill,
             phone, meeting, aiUsage, connection, message, pomodoro, pomodoroSetup,
             pomodoroCountdown; default standard), bundleIdentifier, appName, title,
             body, subtitle, holdSeconds, pendingKey, pendingCount, stackCount,
             mediaIntro, pomodoroDone, updateCelebration, feedbackSent (bug, idea,
             praise, other: the feedback-sent card), wave, reopened,
             meetingStartIn (seconds from posting), liveTabs (["media", "meeting",
             "pomodoro", "ai.claude", "ai.codex"]), callID (a call card's call),
             videoCall (with callID: a video call), reply, join, invite, device, aiUsage, ask (below)
  reply:     {"service": "whatsApp", "to": "393331234567", "name": "Anna Rossi",
              "group": false}   where a reply goes; service messages (to: the chat
             id, optional "handle"), whatsApp (to: the phone number), whatsAppChat
             (to: the chat name) or telegram (to: the chat); name defaults to the title
  join:      {"url": "https://zoom.us/j/123", "service": "zoom"}   a meeting link;
             service teams, zoom, meet, webex, facetime or other (the default).
             With "meetingStartIn" it makes the meeting-soon card
  invite:    {"title": "Revisione", "startIn": 900, "preview": false}   a calendar
             invitation starting that many seconds after posting
  device:    {"name": "AirPods Pro", "status": "connected", "batteries": [{"label":
             "S", "level": 74}, {"label": "D", "level": 70}, {"label": "Custodia",
             "level": 100}]}   a device card (kind device unless given); the name is
             described as the device monitor would; optional "brand", "category"
             (mouse ... generic), "look" (standard, ergonomicMouse), "symbol" ("" for
             the drawing), "connection"; status connected, lowBattery,
             criticalBattery, depleted or disconnected; a battery's "symbol" defaults
             to the gauge of its level
  aiUsage:   {"tool": "claude", "percents": [34, 58, 12], "sessionResetMinutes": 134,
              "resetKind": "session"}   a usage card with the demo snapshot of those
             shares (null: no such window); resetKind (session, weekly, model) makes
             it a reset card
  ask:       {"kind": "question", "project": "app", "headline": "...", "queued": 2,
              "questions": [{"question": "...", "header": "...", "multiSelect": true,
              "options": ["A", "B"]}], "expanded": true, "step": 1, "picked": ["B"],
              "typing": false, "otherText": ""}   a held ask of the coding agent (kind
             permission, question or info) on a call card; the ask views find it held

Output: one JSON object per line, in time order; "t" is seconds from the start.
  {"event":"phase", "t", "phase", "card", "queue"}  the card phase changed
  {"event":"card", "t", "phase", "card", "queue"}   another card took the place of the
                                                     shown one without a phase change
  {"event":"missed", "t", "card"}                    a card went to the missed list
  {"event":"lockStack", "t", "count"}                the lock-screen stack changed
  {"event":"render", "t", "render": {...}}           the render state at that time
  {"event":"hud", "t", "phase", "kind", "level"}    the HUD phase changed
  {"event":"haptic", "t", "pattern"}                 a haptic tap was played
  {"event":"activate", "t", "card"}                  the user opened a card's source
  {"event":"open", "t", "url"}                       a link was opened (a meeting)
  {"event":"tray", "t", "open"}                      the file tray opened or closed
  {"event":"newTrack", "t", "title", "intro"}       a new track was announced
  {"event":"mediaKey", "t", "key", "handled", "volume", "muted", "brightness"}
                                                     a media key and the levels after it
  {"event":"end", "t", "phase", "queue", "missed"}   the run is over
  "card" is {"kind", "app", "title", "stack"} (plus "pending" for a placeholder), or
  null when there is none; "queue" counts the waiting cards.
)");
}
