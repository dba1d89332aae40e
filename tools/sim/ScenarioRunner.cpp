#include "sim/ScenarioRunner.h"

#include "Pomodoro/PomodoroTimer.h"

#include "Notch/Core/AppPriority.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/NotchModel.h"
#include "Meetings/MeetingAppMonitor.h"
#include "sim/ScenarioMediaRig.h"
#include "sim/ScenarioOnboardingRig.h"
#include "sim/ScenarioTrayRig.h"
#include "sim/ScenarioControllerRig.h"
#include "sim/ScenarioMissedList.h"
#include "Missed/MissedCardSource.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "Platform/Workspace.h"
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
    const double r = std::round(value * 1000) / 1000;
    return r == 0 ? 0 : r; // no "-0"
}

QJsonValue number(double value)
{
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return rounded(value);
}

QString phaseName(int phase)
{
    return QString::fromLatin1(QMetaEnum::fromType<NotchModel::Phase>().valueToKey(phase));
}

QString kindName(NotchNotification::Kind kind)
{
    return ScenarioCard::kindNames().value(int(kind));
}

// A simulation plays no tap and opens no link: it reports them.
class ReportedHaptics final : public HapticFeedback
{
public:
    explicit ReportedHaptics(std::function<void(Pattern)> report) : m_report(std::move(report)) {}
    void perform(Pattern pattern) override { m_report(pattern); }

private:
    std::function<void(Pattern)> m_report;
};

class ReportedWorkspace final : public Workspace
{
public:
    explicit ReportedWorkspace(std::function<void(const QUrl &)> report) : m_report(std::move(report)) {}
    void openUrl(const QUrl &url) override { m_report(url); }
    bool knowsApplication(const QString &) const override { return false; }
    bool openApplication(const QString &) override { return false; }
    // A scenario runs no other applications.
    QList<RunningApplication> runningApplications() override { return {}; }
    std::optional<RunningApplication> runningApplication(qint32) override { return std::nullopt; }
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    QString executablePath(qint32) override { return {}; }
    bool activate(qint32) override { return false; }
    bool hide(qint32) override { return false; }

private:
    std::function<void(const QUrl &)> m_report;
};

QString patternName(HapticFeedback::Pattern pattern)
{
    switch (pattern) {
    case HapticFeedback::Pattern::generic:
        return QStringLiteral("generic");
    case HapticFeedback::Pattern::alignment:
        return QStringLiteral("alignment");
    case HapticFeedback::Pattern::levelChange:
        return QStringLiteral("levelChange");
    }
    return {};
}

} // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario) : m_scenario(std::move(scenario))
{
    build();
}

ScenarioRunner::~ScenarioRunner()
{
    m_onboarding.reset();
    m_pomodoro.reset();
    m_meetings.reset();
    m_media.reset();
    m_tray.reset();
    m_controller.reset();
    m_ownModel.reset();
    m_model = nullptr;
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
    m_previousScheduler = &Scheduler::shared();
    m_scheduler = std::make_unique<VirtualScheduler>();
    Scheduler::setShared(m_scheduler.get());
    // A simulation never touches the user's own settings.
    m_defaults = std::make_unique<Defaults>(m_home.filePath(QStringLiteral("defaults.json")));
    Defaults::setShared(m_defaults.get());
    m_priority = std::make_unique<AppPriority>(m_defaults.get());
    AppPriority::setShared(m_priority.get());
    // Only the scenario's applications are installed, and nothing is remembered from before.
    m_previousCatalog = &AppCatalog::shared();
    m_previousLookup = &AppLookup::shared();
    m_catalog = m_scenario.catalog.isEmpty() ? std::make_unique<FixtureAppCatalog>()
                                             : std::make_unique<FixtureAppCatalog>(m_scenario.catalog);
    AppCatalog::setShared(m_catalog.get());
    m_lookup = std::make_unique<AppLookup>();
    AppLookup::setShared(m_lookup.get());
    m_previousReduced = MotionPreference::reduced();
    MotionPreference::setReduced(m_scenario.reducedMotion);
    m_previousTextHidden = lockedTextHidden();

    auto missed = std::make_unique<ScenarioMissedList>();
    m_missed = missed.get();
    m_missed->setEnabled(m_scenario.missedEnabled);
    m_missed->onRecorded = [this](const NotchNotification &card) {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("missed")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("card"), cardJson(card)}});
    };
    if (m_scenario.missedEntries > 0)
        m_missed->seed(m_scenario.missedEntries);

    NotchGeometry geometry;
    geometry.notchSize = m_scenario.geometry.notchSize;
    geometry.hasHardwareNotch = m_scenario.geometry.hasHardwareNotch;
    geometry.panelSize = m_scenario.geometry.panelSize;
    geometry.backingScale = m_scenario.geometry.backingScale;
    m_start = m_scheduler->uptime();
    m_lastCard = QJsonValue::Null;
    m_lastPhase = phaseName(int(NotchModel::Phase::idle));
    if (m_scenario.usesController()) {
        makeController(std::move(missed), geometry, [this](QList<QPair<QString, QJsonValue>> fields) {
            flushPending();
            fields.insert(1, {QStringLiteral("t"), number(elapsed())});
            emitLine(fields);
        });
    } else {
        m_ownModel = std::make_unique<NotchModel>(geometry, std::move(missed), *m_scheduler);
        m_model = m_ownModel.get();
    }
    m_model->setDisplayDuration(m_scenario.displayDuration);
    // The missed views find the list through this, as in the application.
    MissedCardSource::shared().attach(m_model);
    m_haptics = std::make_unique<ReportedHaptics>([this](HapticFeedback::Pattern pattern) {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("haptic")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("pattern"), patternName(pattern)}});
    });
    m_workspace = std::make_unique<ReportedWorkspace>([this](const QUrl &url) {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("open")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("url"), url.toString()}});
    });
    m_model->setHaptics(m_haptics.get());
    m_model->setWorkspace(m_workspace.get());
    m_model->onActivate = [this](const NotchNotification &card) {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("activate")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("card"), cardJson(card)}});
    };
    installLiveCards();
    installPomodoro();
    m_model->onTrayChange = [this](bool open) {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("tray")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("open"), open}});
    };
    QObject::connect(m_model->hud(), &NotchHUD::phaseChanged, m_model, [this] { hudPhaseChanged(); });
    QObject::connect(m_model, &NotchModel::phaseChanged, m_model, [this] { phaseChanged(); });
    QObject::connect(m_model, &NotchModel::currentChanged, m_model, [this] { currentChanged(); });
    QObject::connect(m_model, &NotchModel::lockStackChanged, m_model, [this] {
        flushPending();
        emitLine({{QStringLiteral("event"), QStringLiteral("lockStack")},
                  {QStringLiteral("t"), number(elapsed())},
                  {QStringLiteral("count"), int(m_model->lockStack().size())}});
    });
    m_media = std::make_unique<ScenarioMediaRig>(
        m_scenario.media, *m_model, *m_scheduler, *m_defaults, [this](QList<QPair<QString, QJsonValue>> fields) {
            flushPending();
            fields.insert(1, {QStringLiteral("t"), number(elapsed())});
            emitLine(fields);
        });
    m_tray = std::make_unique<ScenarioTrayRig>(*m_model, *m_scheduler, m_home.filePath(QStringLiteral("Tray")));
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
    return m_scheduler->now().seconds() + (t - elapsed());
}

void ScenarioRunner::advanceTo(double t)
{
    const double step = t - elapsed();
    if (step > 0)
        m_scheduler->advance(step);
}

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
        while (m_nextStep < steps.size() && steps[m_nextStep].at <= next)
            apply(steps[m_nextStep++]);
        // What the steps started at this moment (a run begins on the next turn) happens now.
        m_scheduler->advance(0);
        while (m_nextRender < renders.size() && renders[m_nextRender] <= next) {
            ++m_nextRender;
            emitRender();
        }
    }
    advanceTo(t);
    flushPending();
}

void ScenarioRunner::run()
{
    if (m_ended)
        return;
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
        while (!(m_model->phase() == NotchModel::Phase::idle && m_model->queue.isEmpty())) {
            const double next = m_scheduler->nextDueIn();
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
        if (m.current())
            m.activatedID = m.current()->id();
        break;
    case A::Remaining:
        m.remaining = step.number;
        m.holdMayChange();
        break;
    case A::Lock:
        m.setIsLocked(step.flag);
        break;
    case A::LockLayout:
        // The card sits a little below the notch, as on a lock screen with the panel's room.
        m.setLockLayout(step.flag, m.geometry().notchSize.height() + 50);
        break;
    case A::TextHidden:
        setLockedTextHidden(step.flag);
        break;
    case A::Tray:
        if (step.flag)
            m.openTray();
        else
            m.closeTray();
        break;
    case A::TrayState:
        m_tray->apply(step.trayState);
        break;
    case A::Onboarding:
        if (!m_onboarding) {
            m_onboarding = std::make_unique<ScenarioOnboardingRig>(
                *m_scheduler, *m_defaults, m_scenario.geometry.notchSize, [this](QList<QPair<QString, QJsonValue>> fields) {
                    flushPending();
                    fields.insert(1, {QStringLiteral("t"), number(elapsed())});
                    emitLine(fields);
                });
        }
        m_onboarding->apply(step.onboarding);
        break;
    case A::DropTarget:
        m.dropLocation = step.dropPoint;
        m.setIsDropTargeted(step.dropPoint.has_value());
        break;
    case A::Ring:
        m.ringingCallID = step.callID ? std::optional<QUuid>(callUuid(*step.callID)) : std::nullopt;
        break;
    case A::Duration:
        m.setDisplayDuration(step.number);
        break;
    case A::ReducedMotion:
        MotionPreference::setReduced(step.flag);
        break;
    case A::MissedEntries:
        m_missed->seed(int(step.number));
        break;
    case A::MissedEnabled:
        m_missed->setEnabled(step.flag);
        break;
    case A::Render:
        m_scheduler->advance(0);
        emitRender();
        break;
    case A::Advance:
        break;
    case A::Key:
        m.hud()->show(NotchHUD::Kind(step.hud.kind), step.hud.level, step.hud.muted, step.hud.direction,
                  step.hud.hold);
        break;
    case A::Focus:
        m.hud()->showFocus(step.focusName, step.focusSymbol, step.flag);
        break;
    case A::UnlockClick:
        // Never: as far in the future as the lock screen keeps it.
        m.setUnlockClickTime(std::isinf(step.number) ? 1e12 : m.now() + step.number);
        break;
    case A::VolumeRing:
        m.hud()->setVolumeRing(step.flag);
        break;
    case A::Pointer:
        m.setHover(step.hoverCard, step.hoverNotch, step.point);
        break;
    case A::Drag:
        m.dragChanged(step.number);
        break;
    case A::Release:
        m.dragEnded(step.number);
        break;
    case A::Tap:
        m.tapCard();
        break;
    case A::Pull:
        m.pull(step.number);
        break;
    case A::EndPull:
        m.endPull();
        break;
    case A::Track:
        m_media->play(step.track);
        break;
    case A::MediaKey:
        m_media->press(int(step.number), step.flag);
        break;
    case A::Present:
    case A::Row:
    case A::BusNotification:
    case A::ScreenLock:
    case A::Level:
    case A::Reply:
    case A::ReplyOutcome:
    case A::WebUnread:
    case A::React:
        applyController(step);
        break;
    default:
        applyStacksAndLive(step);
        break;
    }
}

void ScenarioRunner::hudPhaseChanged()
{
    flushPending();
    const NotchModel &m = *m_model;
    emitLine({{QStringLiteral("event"), QStringLiteral("hud")},
              {QStringLiteral("t"), number(elapsed())},
              {QStringLiteral("phase"),
               QString::fromLatin1(QMetaEnum::fromType<NotchHUD::Phase>().valueToKey(int(m.hud()->phase())))},
              {QStringLiteral("kind"), ScenarioStep::hudKindNames().value(int(m.hud()->kind()))},
              {QStringLiteral("level"), number(m.hud()->targetLevel())}});
}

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
    flushPending();
    m_pending = stateFields(QStringLiteral("phase"));
    m_pendingTime = elapsed();
    m_lastPhase = phaseName(int(m_model->phase()));
    m_lastCard = cardJson(m_model->current());
}

void ScenarioRunner::currentChanged()
{
    const QJsonValue card = cardJson(m_model->current());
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
    if (!onLine)
        return;
    // Written by hand to keep the fields in a reader's order ("event" and "t" first).
    QByteArray line("{");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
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
