/*
 * Plays a Scenario against a NotchModel on a virtual clock and reports what happens as one JSON
 * line per event through onLine. build swaps the process-wide scheduler, defaults, priority,
 * catalog, lookup, motion and locked-text settings for the simulation's own, and the destructor
 * puts them back. run walks the steps and render times in time order, then either stops at the
 * scenario's end time or follows timers until the notch is idle. Phase and card changes are held
 * as a pending line so that a card change in the same instant merges into it. Any other line
 * flushes the pending one first, so output stays in time order.
 */
#include "Notch/Sim/ScenarioRunner.h"

#include "Notch/Core/AppPriority.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Sim/ScenarioMissedList.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/MotionPreference.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaProperty>
#include <cmath>

namespace {

// Output numbers are rounded to the millisecond or thousandth of a point: the virtual clocks add
// up timer steps, and a reader compares round figures.
double rounded(double value)
{
    if (!std::isfinite(value))
        return value;
    // Rounds to three decimals: 1.23456 → 1234.56 → 1235 → 1.235.
    const double r = std::round(value * 1000) / 1000;
    // A small negative such as -0.0004 rounds to -0, which compares equal to 0 and is replaced by
    // +0.
    return r == 0 ? 0 : r; // no "-0"
}

// Infinities become the strings "inf" and "-inf"; every other value, NaN included, goes through
// rounded.
QJsonValue number(double value)
{
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return rounded(value);
}

QString phaseName(int phase)
{
    // valueToKey gives null for a value the enum lacks, which yields an empty name.
    return QString::fromLatin1(QMetaEnum::fromType<NotchModel::Phase>().valueToKey(phase));
}

QString kindName(NotchNotification::Kind kind)
{
    // A kind's name is the entry at the enum's integer position in kindNames; a position outside
    // the list gives an empty string.
    return ScenarioCard::kindNames().value(int(kind));
}

// An id not listed here gives nullopt, and makeCard then skips that tab.
std::optional<LiveTab> liveTabFromId(const QString &id)
{
    if (id == QLatin1String("ai.claude"))
        return LiveTab::ai(AITool::claude);
    if (id == QLatin1String("ai.codex"))
        return LiveTab::ai(AITool::codex);
    if (id == QLatin1String("meeting"))
        return LiveTab::meeting();
    if (id == QLatin1String("pomodoro"))
        return LiveTab::pomodoro();
    if (id == QLatin1String("media"))
        return LiveTab::media();
    return std::nullopt;
}

// A call's id from the scenario's text, the same for the same text.
QUuid callUuid(const QString &text)
{
    // A name-based (version 5) UUID, so the text a Ring step gives and the callID of a card map to
    // the same id in every run.
    return QUuid::createUuidV5(QUuid(QStringLiteral("{6c5ec2c4-8a7b-4a1e-9a55-3e2f1b0c9d41}")), text);
}

} // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario) : m_scenario(std::move(scenario))
{
    build();
}

// The model goes first while the services it may use still exist. Each shared slot is pointed back
// at its earlier object, or cleared for defaults and priority, before the runner's own object is
// destroyed.
ScenarioRunner::~ScenarioRunner()
{
    m_model.reset();
    AppLookup::setShared(m_previousLookup);
    m_lookup.reset();
    AppCatalog::setShared(m_previousCatalog);
    m_catalog.reset();
    AppPriority::setShared(nullptr);
    m_priority.reset();
    Defaults::setShared(nullptr);
    m_defaults.reset();
    Scheduler::setShared(m_previousScheduler);
    m_scheduler.reset();
    MotionPreference::setReduced(m_previousReduced);
    setLockedTextHidden(m_previousTextHidden);
}

void ScenarioRunner::build()
{
    // The earlier shared objects are remembered so the destructor can restore them.
    m_previousScheduler = &Scheduler::shared();
    m_scheduler = std::make_unique<VirtualScheduler>();
    Scheduler::setShared(m_scheduler.get());
    // A simulation never touches the user's own settings.
    m_defaults = std::make_unique<Defaults>(m_home.filePath(QStringLiteral("defaults.json")));
    Defaults::setShared(m_defaults.get());
    // Priority reads and writes the simulation's defaults, not the shared ones it replaced.
    m_priority = std::make_unique<AppPriority>(m_defaults.get());
    AppPriority::setShared(m_priority.get());
    // Only the scenario's applications are installed, and nothing is remembered from before.
    m_previousCatalog = &AppCatalog::shared();
    m_previousLookup = &AppLookup::shared();
    // With no catalog in the scenario, a default-constructed fixture catalog is used.
    m_catalog = m_scenario.catalog.isEmpty() ? std::make_unique<FixtureAppCatalog>()
                                             : std::make_unique<FixtureAppCatalog>(m_scenario.catalog);
    AppCatalog::setShared(m_catalog.get());
    m_lookup = std::make_unique<AppLookup>();
    AppLookup::setShared(m_lookup.get());
    // The current motion and locked-text settings are saved for the destructor before the scenario
    // changes them.
    m_previousReduced = MotionPreference::reduced();
    MotionPreference::setReduced(m_scenario.reducedMotion);
    m_previousTextHidden = lockedTextHidden();

    // The list is made before the model because the model takes ownership of it; m_missed keeps a
    // raw pointer that stays valid as long as m_model lives.
    auto missed = std::make_unique<ScenarioMissedList>();
    m_missed = missed.get();
    m_missed->list().setEnabled(m_scenario.missedEnabled);
    m_missed->onRecorded = [this](const NotchNotification &card) {
        // The pending phase or card line is written first, so the missed line follows it in time
        // order.
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("missed")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("card"), cardJson(card)}});
    };
    QList<NotchNotification> entries;
    // missedEntries n gives n cards numbered 1 to n; zero or less leaves the list empty.
    for (int i = 1; i <= m_scenario.missedEntries; ++i)
        entries.append(makeCard(ScenarioCard{.appName = QStringLiteral("App"),
                                             .title = QStringLiteral("Notifica persa %1").arg(i)}));
    m_missed->list().setEntries(entries);

    NotchGeometry geometry;
    geometry.notchSize = m_scenario.geometry.notchSize;
    geometry.hasHardwareNotch = m_scenario.geometry.hasHardwareNotch;
    geometry.panelSize = m_scenario.geometry.panelSize;
    geometry.backingScale = m_scenario.geometry.backingScale;
    // m_start is scenario time zero; elapsed and every "t" in the output count from here.
    m_start = m_scheduler->uptime();
    m_lastCard = QJsonValue::Null;
    // These are the baseline the first phase and card changes are compared against.
    m_lastPhase = phaseName(int(NotchModel::Phase::idle));
    m_model = std::make_unique<NotchModel>(geometry, std::move(missed), *m_scheduler);
    m_model->setDisplayDuration(m_scenario.displayDuration);
    // Using the model as context object disconnects these handlers when the model is destroyed.
    QObject::connect(m_model.get(), &NotchModel::phaseChanged, m_model.get(), [this] { phaseChanged(); });
    QObject::connect(m_model.get(), &NotchModel::currentChanged, m_model.get(), [this] { currentChanged(); });
    QObject::connect(m_model.get(), &NotchModel::lockStackChanged, m_model.get(), [this] {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("lockStack")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("count"), int(m_model->lockStack().size())}});
    });
    // Missed entries at the start put the pill on its way while the model was being built.
    if (m_model->phase() != NotchModel::Phase::idle)
        phaseChanged();
}

double ScenarioRunner::elapsed() const
{
    return m_scheduler->uptime() - m_start;
}

double ScenarioRunner::modelTime(double t) const
{
    // Maps scenario time t to the model's clock: with now at 1000 s, elapsed 2 and t 2.5, the
    // result is 1000.5.
    return m_scheduler->now().seconds() + (t - elapsed());
}

void ScenarioRunner::advanceTo(double t)
{
    // Only moves forward; a time already passed leaves the clock where it is.
    const double step = t - elapsed();
    if (step > 0)
        m_scheduler->advance(step);
}

// Each pass takes the earliest step or render time not after t; at equal times the steps run
// first. With steps at 1 and 2, a render at 1.5 and t of 3, it applies the step at 1, renders at
// 1.5, applies the step at 2, then moves the clock to 3. m_nextStep and m_nextRender carry over
// between calls. The loop expects steps and renderTimes sorted by time.
void ScenarioRunner::runUntil(double t)
{
    const auto &steps = m_scenario.steps;
    const auto &renders = m_scenario.renderTimes;
    for (;;) {
        double next = t;
        bool any = false;
        if (m_nextStep < steps.size() && steps[m_nextStep].at <= next) {
            next = steps[m_nextStep].at;
            any = true;
        }
        if (m_nextRender < renders.size() && renders[m_nextRender] <= next) {
            next = renders[m_nextRender];
            any = true;
        }
        if (!any)
            break;
        advanceTo(next);
        // All steps sharing this moment apply in list order before anything is rendered.
        while (m_nextStep < steps.size() && steps[m_nextStep].at <= next)
            apply(steps[m_nextStep++]);
        // What the steps started at this moment (a run begins on the next turn) happens now.
        m_scheduler->advance(0);
        while (m_nextRender < renders.size() && renders[m_nextRender] <= next) {
            ++m_nextRender;
            emitRender();
        }
    }
    // The clock still reaches t when nothing is scheduled, and the held line is written so none is
    // left pending.
    advanceTo(t);
    flushPending();
}

void ScenarioRunner::run()
{
    // A second call does nothing, so the end line is written only once.
    if (m_ended)
        return;
    // last is the later of the final step and the final render time, taken from the back of each
    // list.
    double last = 0;
    if (!m_scenario.steps.empty())
        last = m_scenario.steps.back().at;
    if (!m_scenario.renderTimes.empty())
        last = std::max(last, m_scenario.renderTimes.back());
    if (m_scenario.until) {
        runUntil(*m_scenario.until);
    } else {
        runUntil(last);
        // From one timer to the next, so the end is the moment the notch fell idle.
        const double limit = std::min(last + idleWait, Scenario::maxDuration);
        // Jumps from timer to timer until the notch is idle with an empty queue.
        while (!(m_model->phase() == NotchModel::Phase::idle && m_model->queue.isEmpty())) {
            const double next = m_scheduler->nextDueIn();
            // A negative nextDueIn is taken as no timer left. A timer past the limit also stops
            // the run, with the clock moved to the limit.
            if (next < 0 || elapsed() + next > limit) {
                advanceTo(limit);
                break;
            }
            m_scheduler->advance(next);
        }
    }
    flushPending();
    emitLine({{QStringLiteral("event"), QStringLiteral("end")},
              {QStringLiteral("t"), number(elapsed())},
              {QStringLiteral("phase"), phaseName(int(m_model->phase()))},
              {QStringLiteral("queue"), int(m_model->queue.size())},
              {QStringLiteral("missed"), m_missed->shownCount()}});
    m_ended = true;
}

// Each action sets one model property or one setting the runner swapped in; the clock was already
// moved to the step's time by runUntil.
void ScenarioRunner::apply(const ScenarioStep &step)
{
    using A = ScenarioStep::Action;
    NotchModel &m = *m_model;
    switch (step.action) {
    case A::Post:
        m.post(makeCard(step.card));
        break;
    case A::ReplaceAll:
        m.replaceAll(makeCard(step.card));
        break;
    case A::Hover:
        m.setIsHoveringCard(step.hoverCard);
        m.setIsHoveringNotch(step.hoverNotch);
        break;
    case A::Discard:
        m.discardCard();
        break;
    case A::Activate:
        // With no current card this does nothing.
        if (m.current())
            m.activatedID = m.current()->id();
        break;
    case A::Remaining:
        m.remaining = step.number;
        break;
    case A::Lock:
        m.setIsLocked(step.flag);
        break;
    case A::LockLayout:
        m.storeLockLayout(step.flag);
        break;
    case A::TextHidden:
        setLockedTextHidden(step.flag);
        break;
    case A::Tray:
        m.trayRequested = step.flag;
        break;
    case A::DropTarget:
        // The location is stored before the flag changes, so the flag's setter sees the current
        // point; an absent point clears the flag.
        m.dropLocation = step.dropPoint;
        m.setIsDropTargeted(step.dropPoint.has_value());
        break;
    case A::Ring:
        // callUuid gives the same id as a card's callID built from the same text, so a Ring step
        // can name a posted call.
        m.ringingCallID = step.callID ? std::optional<QUuid>(callUuid(*step.callID)) : std::nullopt;
        break;
    case A::Duration:
        m.setDisplayDuration(step.number);
        break;
    case A::ReducedMotion:
        MotionPreference::setReduced(step.flag);
        break;
    case A::MissedEntries: {
        // Resizes the list to step.number: with 2 entries and a number of 4, cards titled 3 and 4
        // are appended; a smaller number drops entries from the end.
        QList<NotchNotification> entries = m_missed->list().entries();
        while (entries.size() > int(step.number))
            entries.removeLast();
        while (entries.size() < int(step.number))
            entries.append(makeCard(ScenarioCard{.appName = QStringLiteral("App"),
                                                 .title = QStringLiteral("Notifica persa %1").arg(entries.size() + 1)}));
        m_missed->list().setEntries(entries);
        break;
    }
    case A::MissedEnabled:
        m_missed->list().setEnabled(step.flag);
        break;
    case A::Render:
        // Work due at this moment runs before the render snapshot is taken.
        m_scheduler->advance(0);
        emitRender();
        break;
    // Only the step's time matters; runUntil has already moved the clock there.
    case A::Advance:
        break;
    }
}

// A factory name picks a prebuilt card. Otherwise a plain card with a bell symbol is made, given
// an installed application's icon and name where known. Every field listed in setFields then
// overrides what was built.
NotchNotification ScenarioRunner::makeCard(const ScenarioCard &wanted) const
{
    using Kind = NotchNotification::Kind;
    const QString &f = wanted.factory;
    std::optional<NotchNotification> made;
    if (f == QLatin1String("welcome"))
        made = CardFactories::welcome();
    else if (f == QLatin1String("notificationsConnected"))
        made = CardFactories::notificationsConnected();
    else if (f == QLatin1String("fullDiskAccessHint"))
        made = CardFactories::fullDiskAccessHint();
    else if (f == QLatin1String("media") || f == QLatin1String("mediaIntro"))
        made = CardFactories::media(f == QLatin1String("mediaIntro"));
    else if (f == QLatin1String("meeting"))
        made = CardFactories::meeting(wanted.bundleIdentifier);
    else if (f == QLatin1String("tray"))
        made = CardFactories::tray();
    else if (f == QLatin1String("missedPill"))
        made = missedPillCard();
    else if (f.startsWith(QLatin1String("sample")))
        made = CardFactories::samples().value(f.mid(6).toInt() - 1);
    else if (f == QLatin1String("pending") && wanted.bundleIdentifier)
        made = CardFactories::pending(*wanted.bundleIdentifier);

    NotchNotification card = made.value_or(NotchNotification(
        wanted.appName, wanted.title, wanted.body, NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white)));
    if (!made && wanted.bundleIdentifier) {
        // A card of an installed application shows its icon and, unless given, its name.
        const AppLookup::IconAndName app = AppLookup::shared().appIconAndName(wanted.bundleIdentifier);
        if (app.icon)
            card.icon = NotchNotification::Icon::image(*app.icon);
        if (app.name && wanted.appName.isEmpty())
            card.appName = *app.name;
    }
    if (f == QLatin1String("pending") && !made) {
        // Not installed here: a placeholder all the same, named after what the scenario gives.
        const QString bundle = wanted.bundleIdentifier.value_or(QStringLiteral("app"));
        card.bundleIdentifier = bundle;
        card.appName = wanted.appName.isEmpty() ? bundle : wanted.appName;
        card.title = QStringLiteral("1 nuova notifica");
        // The key is the bundle in lower case, for example "Foo.Bar" → "foo.bar".
        card.pendingKey = bundle.toLower();
        card.pendingCount = 1;
    }

    // setFields tells a field given as empty apart from one left out, so an explicit empty value
    // still overrides.
    const auto given = [&wanted](const char *field) { return wanted.setFields.contains(QLatin1String(field)); };
    if (given("kind"))
        card.kind = NotchNotification::Kind(ScenarioCard::kindNames().indexOf(wanted.kind));
    if (given("bundleIdentifier"))
        card.bundleIdentifier = wanted.bundleIdentifier;
    if (given("appName"))
        card.appName = wanted.appName;
    if (given("title"))
        card.title = wanted.title;
    if (given("body"))
        card.body = wanted.body;
    if (given("subtitle"))
        card.subtitle = wanted.subtitle;
    if (given("holdSeconds"))
        card.holdSeconds = wanted.holdSeconds;
    if (given("pendingKey")) {
        card.pendingKey = wanted.pendingKey;
        // A pending key alone implies a count of 1; an explicit pendingCount, applied next, wins.
        if (card.pendingKey && !given("pendingCount"))
            card.pendingCount = 1;
    }
    if (given("pendingCount"))
        card.pendingCount = wanted.pendingCount;
    if (given("stackCount"))
        card.stackCount = wanted.stackCount;
    if (given("mediaIntro"))
        card.mediaIntro = wanted.mediaIntro;
    if (given("pomodoroDone"))
        card.pomodoroDone = wanted.pomodoroDone;
    if (given("updateCelebration"))
        card.updateCelebration = wanted.updateCelebration;
    if (given("wave"))
        card.wave = wanted.wave;
    if (given("reopened"))
        card.reopened = wanted.reopened;
    if (given("meetingStartIn"))
        card.meetingStart = m_scheduler->now().addingSeconds(*wanted.meetingStartIn);
    if (given("liveTabs")) {
        card.liveTabs.clear();
        for (const QString &id : wanted.liveTabs) {
            if (auto tab = liveTabFromId(id))
                card.liveTabs.append(*tab);
        }
    }
    if (given("reply")) {
        card.reply = wanted.reply;
        // A reply with no name takes the card's title, after any title override.
        if (card.reply && card.reply->name.isEmpty())
            card.reply->name = card.title;
    }
    if (given("join"))
        card.join = wanted.join;
    if (given("invite") && wanted.invite) {
        const ScenarioInvite &invite = *wanted.invite;
        card.invite = EventInvite{invite.title, m_scheduler->now().addingSeconds(invite.startIn), invite.preview};
    }
    // The call takes the title and body after all overrides. The kind becomes call unless the
    // scenario set one.
    if (given("callID") && wanted.callID) {
        IncomingCall call;
        call.id = callUuid(*wanted.callID);
        call.caller = card.title;
        call.detail = card.body;
        card.call = call;
        if (!given("kind"))
            card.kind = Kind::call;
    }
    return card;
}

// The field order here is the order emitLine writes them in.
QList<QPair<QString, QJsonValue>> ScenarioRunner::stateFields(const QString &event) const
{
    return {{QStringLiteral("event"), event},
            {QStringLiteral("t"), number(elapsed())},
            {QStringLiteral("phase"), phaseName(int(m_model->phase()))},
            {QStringLiteral("card"), cardJson(m_model->current())},
            {QStringLiteral("queue"), int(m_model->queue.size())}};
}

void ScenarioRunner::phaseChanged()
{
    // Writes any earlier pending line, then holds this phase line instead of writing it, so a card
    // change in the same instant can still be merged into it.
    flushPending();
    m_pending = stateFields(QStringLiteral("phase"));
    m_pendingTime = elapsed();
    m_lastPhase = phaseName(int(m_model->phase()));
    // The card is recorded as seen, so a currentChanged for the same card adds no line.
    m_lastCard = cardJson(m_model->current());
}

void ScenarioRunner::currentChanged()
{
    const QJsonValue card = cardJson(m_model->current());
    // The pending line, phase or card, is from this same instant (within 1e-9 s), so its card and
    // queue are updated in place.
    if (m_pending && std::abs(m_pendingTime - elapsed()) < 1e-9) {
        // The card arrived in the same instant as the pending line: it belongs in it.
        for (auto &field : *m_pending) {
            if (field.first == QLatin1String("card"))
                field.second = card;
            else if (field.first == QLatin1String("queue"))
                field.second = int(m_model->queue.size());
        }
        m_lastCard = card;
        return;
    }
    // No line when the summary is unchanged, even if the signal fired.
    if (card == m_lastCard)
        return;
    flushPending();
    m_pending = stateFields(QStringLiteral("card"));
    m_pendingTime = elapsed();
    m_lastCard = card;
}

void ScenarioRunner::flushPending()
{
    if (!m_pending)
        return;
    auto line = std::move(*m_pending);
    // The pending slot is cleared before writing, so the line goes out only once.
    m_pending.reset();
    emitLine(line);
}

void ScenarioRunner::emitRender()
{
    flushPending();
    const double t = elapsed();
    emitLine({{QStringLiteral("event"), QStringLiteral("render")},
              {QStringLiteral("t"), number(t)},
              {QStringLiteral("render"), renderStateJson(m_model->renderState(modelTime(t)))}});
}

void ScenarioRunner::emitLine(const QList<QPair<QString, QJsonValue>> &fields)
{
    // Without a listener no text is built.
    if (!onLine)
        return;
    // Written by hand to keep the fields in a reader's order ("event" and "t" first).
    QByteArray line("{");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        // Each key and value is serialized inside a one-element array and the brackets are
        // trimmed, giving properly escaped JSON: "t" → ["t"] → "t". QJsonObject would sort the
        // keys instead.
        line += QJsonDocument(QJsonArray{fields[i].first}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
        line += ':';
        line += QJsonDocument(QJsonArray{fields[i].second}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    }
    line += '}';
    onLine(line);
}

QJsonValue ScenarioRunner::cardJson(const std::optional<NotchNotification> &card)
{
    if (!card)
        return QJsonValue::Null;
    // A short summary of the card: kind, app, title and stack, with a pending count only for
    // pending cards; no card gives null.
    QJsonObject object{{QStringLiteral("kind"), kindName(card->kind)},
                       {QStringLiteral("app"), card->appName},
                       {QStringLiteral("title"), card->title},
                       {QStringLiteral("stack"), card->stackCount}};
    if (card->pendingKey)
        object.insert(QStringLiteral("pending"), card->pendingCount);
    return object;
}

QJsonValue ScenarioRunner::renderStateJson(const NotchRenderState &state)
{
    QJsonObject object;
    const QMetaObject &meta = NotchRenderState::staticMetaObject;
    // Starting at propertyOffset skips inherited properties and walks only the state's own.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QVariant value = property.readOnGadget(&state);
        QJsonValue json;
        switch (value.typeId()) {
        case QMetaType::QRectF: {
            const QRectF r = value.toRectF();
            json = QJsonArray{number(r.x()), number(r.y()), number(r.width()), number(r.height())};
            break;
        }
        case QMetaType::QPointF:
            json = QJsonArray{number(value.toPointF().x()), number(value.toPointF().y())};
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            json = number(value.toDouble());
            break;
        case QMetaType::Int:
            json = value.toInt();
            break;
        default:
            if (value.canConvert<QList<float>>()) {
                // Droplets as (x, y, size) triples.
                const QList<float> drops = value.value<QList<float>>();
                QJsonArray triples;
                // Trailing values that don't make a whole triple are dropped: 7 floats give 2
                // triples.
                for (qsizetype k = 0; k + 2 < drops.size(); k += 3)
                    triples.append(QJsonArray{number(drops[k]), number(drops[k + 1]), number(drops[k + 2])});
                json = triples;
            } else {
                json = QJsonValue::fromVariant(value);
            }
        }
        object.insert(QString::fromLatin1(property.name()), json);
    }
    return object;
}
