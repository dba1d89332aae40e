#include "Notch/Sim/Scenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

// Reads one JSON object, remembering where it is for the error text and which keys were used.
class ObjectReader
{
public:
    ObjectReader(QJsonObject object, QString where, QString *error)
        : m_object(std::move(object)), m_where(std::move(where)), m_error(error)
    {
    }

    bool ok() const { return m_ok; }
    bool has(const QString &key) const { return m_object.contains(key); }
    const QString &where() const { return m_where; }

    bool fail(const QString &message)
    {
        if (m_ok && m_error)
            *m_error = m_where + QStringLiteral(": ") + message;
        m_ok = false;
        return false;
    }

    std::optional<QJsonValue> take(const QString &key)
    {
        m_used.append(key);
        if (!m_object.contains(key))
            return std::nullopt;
        return m_object.value(key);
    }

    void string(const QString &key, QString &out)
    {
        if (auto v = take(key)) {
            if (!v->isString())
                fail(QStringLiteral("\"%1\" must be a string").arg(key));
            else
                out = v->toString();
        }
    }

    void optionalString(const QString &key, std::optional<QString> &out)
    {
        if (auto v = take(key)) {
            if (v->isNull())
                out.reset();
            else if (!v->isString())
                fail(QStringLiteral("\"%1\" must be a string or null").arg(key));
            else
                out = v->toString();
        }
    }

    void boolean(const QString &key, bool &out)
    {
        if (auto v = take(key)) {
            if (!v->isBool())
                fail(QStringLiteral("\"%1\" must be true or false").arg(key));
            else
                out = v->toBool();
        }
    }

    // A finite number within [low, high].
    void number(const QString &key, double &out, double low, double high)
    {
        if (auto v = take(key)) {
            if (!v->isDouble() || !std::isfinite(v->toDouble()))
                fail(QStringLiteral("\"%1\" must be a number").arg(key));
            else if (v->toDouble() < low || v->toDouble() > high)
                fail(QStringLiteral("\"%1\" must lie between %2 and %3").arg(key).arg(low).arg(high));
            else
                out = v->toDouble();
        }
    }

    void optionalNumber(const QString &key, std::optional<double> &out, double low, double high)
    {
        if (has(key)) {
            double value = 0;
            number(key, value, low, high);
            if (m_ok)
                out = value;
        }
    }

    void integer(const QString &key, int &out, int low, int high)
    {
        double value = out;
        number(key, value, low, high);
        if (m_ok && has(key)) {
            if (value != std::floor(value))
                fail(QStringLiteral("\"%1\" must be a whole number").arg(key));
            else
                out = int(value);
        }
    }

    void size(const QString &key, QSizeF &out, double high)
    {
        if (auto v = take(key)) {
            const QJsonArray a = v->toArray();
            if (!v->isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()
                || !std::isfinite(a[0].toDouble()) || !std::isfinite(a[1].toDouble())
                || !(a[0].toDouble() > 0) || !(a[1].toDouble() > 0) || a[0].toDouble() > high
                || a[1].toDouble() > high) {
                fail(QStringLiteral("\"%1\" must be [width, height], both above 0 and at most %2").arg(key).arg(high));
                return;
            }
            out = QSizeF(a[0].toDouble(), a[1].toDouble());
        }
    }

    // Every key of the object must have been read.
    bool finish()
    {
        if (!m_ok)
            return false;
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_used.contains(it.key()))
                return fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
        return true;
    }

private:
    QJsonObject m_object;
    QString m_where;
    QString *m_error;
    QStringList m_used;
    bool m_ok = true;
};

bool readCard(const QJsonValue &value, const QString &where, ScenarioCard &card, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = where + QStringLiteral(": a card must be an object");
        return false;
    }
    ObjectReader r(value.toObject(), where, error);
    const QStringList fieldKeys = {
        QStringLiteral("kind"), QStringLiteral("bundleIdentifier"), QStringLiteral("appName"),
        QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("subtitle"),
        QStringLiteral("holdSeconds"), QStringLiteral("pendingKey"), QStringLiteral("pendingCount"),
        QStringLiteral("stackCount"), QStringLiteral("mediaIntro"), QStringLiteral("pomodoroDone"),
        QStringLiteral("updateCelebration"), QStringLiteral("wave"), QStringLiteral("reopened"),
        QStringLiteral("meetingStartIn"), QStringLiteral("liveTabs"), QStringLiteral("callID"),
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
    r.boolean(QStringLiteral("wave"), card.wave);
    r.boolean(QStringLiteral("reopened"), card.reopened);
    r.optionalNumber(QStringLiteral("meetingStartIn"), card.meetingStartIn, -Scenario::maxDuration,
                     Scenario::maxDuration);
    r.optionalString(QStringLiteral("callID"), card.callID);
    if (auto tabs = r.take(QStringLiteral("liveTabs"))) {
        if (!tabs->isArray())
            r.fail(QStringLiteral("\"liveTabs\" must be a list of tab ids"));
        for (const QJsonValue &tab : tabs->toArray()) {
            if (!tab.isString() || !ScenarioCard::liveTabNames().contains(tab.toString())) {
                r.fail(QStringLiteral("unknown live tab %1").arg(QString::fromUtf8(
                    QJsonDocument(QJsonArray{tab}).toJson(QJsonDocument::Compact))));
                break;
            }
            card.liveTabs.append(tab.toString());
        }
    }
    if (r.ok() && card.factory.isEmpty() && !card.setFields.contains(QStringLiteral("title"))
        && !card.setFields.contains(QStringLiteral("appName")))
        r.fail(QStringLiteral("a card needs a \"factory\", a \"title\" or an \"appName\""));
    return r.finish();
}

bool readStep(const QJsonValue &value, const QString &where, double &cursor, ScenarioStep &step,
              QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = where + QStringLiteral(": a step must be an object");
        return false;
    }
    ObjectReader r(value.toObject(), where, error);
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
        {QStringLiteral("ring"), A::Ring},
        {QStringLiteral("duration"), A::Duration},
        {QStringLiteral("reducedMotion"), A::ReducedMotion},
        {QStringLiteral("missedEntries"), A::MissedEntries},
        {QStringLiteral("missedEnabled"), A::MissedEnabled},
        {QStringLiteral("render"), A::Render},
        {QStringLiteral("advance"), A::Advance},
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
    case A::ReplaceAll: {
        const QString key = step.action == A::Post ? QStringLiteral("post") : QStringLiteral("replaceAll");
        const QJsonValue card = *r.take(key);
        if (!readCard(card, where + QStringLiteral(".") + key, step.card, error))
            return false;
        break;
    }
    case A::Hover: {
        const QJsonValue hover = *r.take(QStringLiteral("hover"));
        if (!hover.isObject())
            return r.fail(QStringLiteral("\"hover\" must be {\"card\": bool, \"notch\": bool}"));
        ObjectReader h(hover.toObject(), where + QStringLiteral(".hover"), error);
        h.boolean(QStringLiteral("card"), step.hoverCard);
        h.boolean(QStringLiteral("notch"), step.hoverNotch);
        if (!h.finish())
            return false;
        break;
    }
    case A::Discard:
    case A::Activate:
    case A::Render: {
        const QString key = step.action == A::Discard    ? QStringLiteral("discard")
                            : step.action == A::Activate ? QStringLiteral("activate")
                                                         : QStringLiteral("render");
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
    case A::ReducedMotion:
        r.boolean(QStringLiteral("reducedMotion"), step.flag);
        break;
    case A::MissedEnabled:
        r.boolean(QStringLiteral("missedEnabled"), step.flag);
        break;
    case A::Ring:
        r.optionalString(QStringLiteral("ring"), step.callID);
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

const QStringList &ScenarioCard::kindNames()
{
    // In the order of the card kinds' raw values.
    static const QStringList names = {
        QStringLiteral("standard"), QStringLiteral("media"), QStringLiteral("tray"),
        QStringLiteral("device"), QStringLiteral("call"), QStringLiteral("missed"),
        QStringLiteral("battery"), QStringLiteral("missedPill"), QStringLiteral("phone"),
        QStringLiteral("meeting"), QStringLiteral("aiUsage"), QStringLiteral("connection"),
        QStringLiteral("message"), QStringLiteral("pomodoro"), QStringLiteral("pomodoroSetup"),
        QStringLiteral("pomodoroCountdown"),
    };
    return names;
}

const QStringList &ScenarioCard::factoryNames()
{
    static const QStringList names = {
        QStringLiteral("welcome"), QStringLiteral("notificationsConnected"),
        QStringLiteral("fullDiskAccessHint"), QStringLiteral("media"), QStringLiteral("mediaIntro"),
        QStringLiteral("meeting"), QStringLiteral("pending"), QStringLiteral("tray"),
        QStringLiteral("missedPill"), QStringLiteral("sample1"), QStringLiteral("sample2"),
        QStringLiteral("sample3"), QStringLiteral("sample4"), QStringLiteral("sample5"),
        QStringLiteral("sample6"), QStringLiteral("sample7"), QStringLiteral("sample8"),
        QStringLiteral("sample9"), QStringLiteral("sample10"),
    };
    return names;
}

const QStringList &ScenarioCard::liveTabNames()
{
    static const QStringList names = {
        QStringLiteral("ai.claude"), QStringLiteral("ai.codex"), QStringLiteral("meeting"),
        QStringLiteral("pomodoro"), QStringLiteral("media"),
    };
    return names;
}

QString ScenarioStep::actionName(Action action)
{
    switch (action) {
    case Action::Post: return QStringLiteral("post");
    case Action::ReplaceAll: return QStringLiteral("replaceAll");
    case Action::Hover: return QStringLiteral("hover");
    case Action::Discard: return QStringLiteral("discard");
    case Action::Activate: return QStringLiteral("activate");
    case Action::Remaining: return QStringLiteral("remaining");
    case Action::Lock: return QStringLiteral("lock");
    case Action::LockLayout: return QStringLiteral("lockLayout");
    case Action::TextHidden: return QStringLiteral("textHidden");
    case Action::Tray: return QStringLiteral("tray");
    case Action::Ring: return QStringLiteral("ring");
    case Action::Duration: return QStringLiteral("duration");
    case Action::ReducedMotion: return QStringLiteral("reducedMotion");
    case Action::MissedEntries: return QStringLiteral("missedEntries");
    case Action::MissedEnabled: return QStringLiteral("missedEnabled");
    case Action::Render: return QStringLiteral("render");
    case Action::Advance: return QStringLiteral("advance");
    }
    return {};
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
    ObjectReader r(document.object(), QStringLiteral("scenario"), error);
    r.string(QStringLiteral("name"), scenario.name);
    if (auto geometry = r.take(QStringLiteral("geometry"))) {
        if (!geometry->isObject()) {
            r.fail(QStringLiteral("\"geometry\" must be an object"));
            return std::nullopt;
        }
        ObjectReader g(geometry->toObject(), QStringLiteral("geometry"), error);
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
    r.optionalNumber(QStringLiteral("until"), scenario.until, 0, maxDuration);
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
    return parse(file.readAll(), error);
}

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
  "render": [0.3, 1.2],     also print the render state at these times
  "until": 12,              run to this time; without it, until the notch is idle
                            and nothing is queued after the last step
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
  {"lockLayout": true}         the lock-screen layout is on / off
  {"textHidden": true}         card texts are hidden (locked, "hideTextWhenLocked" on)
  {"tray": true}               the file tray is wanted / closed
  {"ring": "call-1"}           that call rings now; null: no call rings
  {"duration": 8}              change the hold for plain cards
  {"reducedMotion": true}      change the reduced-motion flag
  {"missedEntries": 3}         the missed list now holds that many entries
  {"missedEnabled": false}     the missed list stops taking cards
  {"render": true}             print the render state now
  {"advance": 2.5}             nothing; the following steps come 2.5 s later

CARD: {"factory": NAME} and/or fields; fields override the factory's values.
  factories: welcome, notificationsConnected, fullDiskAccessHint, media, mediaIntro,
             meeting, pending (needs "bundleIdentifier"), tray, missedPill,
             sample1 ... sample10 (the demonstration cards)
  fields:    kind (standard, media, tray, device, call, missed, battery, missedPill,
             phone, meeting, aiUsage, connection, message, pomodoro, pomodoroSetup,
             pomodoroCountdown; default standard), bundleIdentifier, appName, title,
             body, subtitle, holdSeconds, pendingKey, pendingCount, stackCount,
             mediaIntro, pomodoroDone, updateCelebration, wave, reopened,
             meetingStartIn (seconds from posting), liveTabs (["media", "meeting",
             "pomodoro", "ai.claude", "ai.codex"]), callID (a call card's call)

Output: one JSON object per line, in time order; "t" is seconds from the start.
  {"event":"phase", "t", "phase", "card", "queue"}  the card phase changed
  {"event":"card", "t", "phase", "card", "queue"}   another card took the place of the
                                                     shown one without a phase change
  {"event":"missed", "t", "card"}                    a card went to the missed list
  {"event":"lockStack", "t", "count"}                the lock-screen stack changed
  {"event":"render", "t", "render": {...}}           the render state at that time
  {"event":"end", "t", "phase", "queue", "missed"}   the run is over
  "card" is {"kind", "app", "title", "stack"} (plus "pending" for a placeholder), or
  null when there is none; "queue" counts the waiting cards.
)");
}
