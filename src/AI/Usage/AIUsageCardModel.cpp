/*
 * Drives the usage card view. On each card, render or frame-time change, `refresh` rereads the
 * card's info, current snapshot and status. It then works out timing and the title crossfade and
 * rebuilds one map per window. AIUsageCardTiming sets the phases: a reset-title card shows its
 * title for 2 s and reveals its content over 0.3 s, after which the dials start one after another.
 * IntroThenCalmSchedule snaps the frame time so the dials redraw 30 times a second while counting
 * up and 10 times after. A process-wide table keyed by card id keeps when each card's dials
 * started, so a card shown again skips its intro.
 */
#include "AI/Usage/AIUsageCardModel.h"

#include "AI/Usage/AIUsageCardFactory.h"
#include "Notch/Views/AIUsageLook.h"
#include "AI/Usage/AIUsageMonitor.h"
#include "AI/Usage/AIUsageTexts.h"
#include "AI/Usage/UsageTickRing.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>

namespace {
constexpr double usageCardFast = 1.0 / 30;
constexpr double usageCardCalm = 0.1;
// This is the extra time after the last dial's count-up before the schedule turns calm.
constexpr double usageCardAfterCountUp = 0.3;

QHash<QUuid, double> &usageCardIntroStarts()
{
    static QHash<QUuid, double> table;
    return table;
}
} // namespace

QList<double> IntroThenCalmSchedule::entries(double start, int count) const
{
    QList<double> dates;
    double date = start;
    for (int i = 0; i < count; ++i) {
        dates.append(date);
        // The step depends on the current date. With start 0 and introEnd 0.05, the entries are 0,
        // 0.0333 and 0.0667, then 0.1667.
        date += date < introEnd ? usageCardFast : usageCardCalm;
    }
    return dates;
}

double IntroThenCalmSchedule::entryAt(double start, double t) const
{
    if (t <= start)
        return start;
    // The fast steps end at the first entry that is not before introEnd.
    const double fastSteps = introEnd > start ? std::ceil((introEnd - start) / usageCardFast - 1e-9) : 0;
    const double boundary = start + fastSteps * usageCardFast;
    if (t < boundary)
        return start + std::floor((t - start) / usageCardFast + 1e-9) * usageCardFast;
    return boundary + std::floor((t - boundary) / usageCardCalm + 1e-9) * usageCardCalm;
}

// A stored start means the intro already ran, and a card without a title counts from `shownAt`.
// With a title and shownAt 100, the title phase ends at 102, and the intro ends at 102.3, which
// becomes appearedAt. Before that, appearedAt stays none.
AIUsageCardTiming AIUsageCardTiming::at(bool hasResetTitle, double shownAt, std::optional<double> stored, double now)
{
    AIUsageCardTiming timing;
    if (stored) {
        timing.introDone = true;
        timing.appearedAt = stored;
        return timing;
    }
    if (!hasResetTitle) {
        timing.introDone = true;
        timing.appearedAt = shownAt;
        return timing;
    }
    timing.introDone = now >= shownAt + resetTitleTime;
    const double ends = shownAt + resetTitleTime + revealTime;
    timing.introEnds = now >= ends;
    if (timing.introEnds)
        timing.appearedAt = ends;
    return timing;
}

double AIUsageCardTiming::elapsed(std::optional<double> appearedAt, double now, int index)
{
    // Without a start, the start is put 1 s in the future, so elapsed stays below -1.15 and the
    // dials wait.
    const double start = appearedAt ? *appearedAt : now + 1;
    // For example, column 2 starts 0.15 + 2 × 0.12 = 0.39 s after appearedAt.
    return now - start - firstDialDelay - dialStagger * index;
}

double AIUsageCardTiming::titleOpacity(double sinceIntro)
{
    if (sinceIntro <= 0)
        return 1;
    const double x = std::min(1.0, sinceIntro / 0.28);
    // This reduces to (1 − x)²: 0.25 at 0.14 s, and 0 from 0.28 s on.
    return 1 - (1 - std::pow(1 - x, 2)); // ease out
}

double AIUsageCardTiming::contentOpacity(double sinceIntro)
{
    // The value is 0 until 0.42 s, 0.5 at 0.67 s, and 1 from 0.92 s.
    const double x = std::clamp((sinceIntro - 0.42) / 0.5, 0.0, 1.0);
    return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; // ease in and out
}

IntroThenCalmSchedule AIUsageCardTiming::schedule(std::optional<double> appearedAt, int windows)
{
    // An end far in the past makes every step calm while the dials wait.
    if (!appearedAt)
        return {-1e18};
    // Fast frames last until the last column's count-up is over, plus 0.3 s.
    return {*appearedAt + dialStagger * windows + firstDialDelay + UsageTickRing::countUp + usageCardAfterCountUp};
}

std::optional<double> AIUsageCardTiming::storedIntroStart(const QUuid &id)
{
    const auto it = usageCardIntroStarts().constFind(id);
    return it == usageCardIntroStarts().constEnd() ? std::nullopt : std::optional<double>(*it);
}

double AIUsageCardTiming::introStart(const QUuid &id, double now)
{
    if (std::optional<double> stored = storedIntroStart(id))
        return *stored;
    // Old entries are pruned only when a new id is registered; any entry 600 s old or more is
    // dropped.
    usageCardIntroStarts().removeIf([now](const QHash<QUuid, double>::iterator &entry) {
        return now - entry.value() >= tableHorizon;
    });
    usageCardIntroStarts().insert(id, now);
    return now;
}

void AIUsageCardTiming::forgetIntroStarts()
{
    usageCardIntroStarts().clear();
}

AIUsageCardModel::AIUsageCardModel(QObject *parent) : QObject(parent)
{
}

std::function<void(const QUuid &)> &AIUsageCardModel::onIntroEnded()
{
    static std::function<void(const QUuid &)> hook;
    return hook;
}

void AIUsageCardModel::setLayout(CardLayout *layout)
{
    if (layout == m_layout)
        return;
    // Every connection is dropped here, including the timeChanged connections to earlier renders.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_layout = layout;
    if (layout) {
        m_connections << connect(layout, &CardLayout::cardChanged, this, &AIUsageCardModel::refresh);
        m_connections << connect(layout, &CardLayout::renderChanged, this, [this] {
            refresh();
            if (m_layout && m_layout->render())
                m_connections << connect(m_layout->render(), &CardRender::timeChanged, this, &AIUsageCardModel::refresh);
        });
        if (layout->render())
            m_connections << connect(layout->render(), &CardRender::timeChanged, this, &AIUsageCardModel::refresh);
    }
    Q_EMIT layoutChanged();
    refresh();
}

QString AIUsageCardModel::toolName() const
{
    return AIUsageCards::displayName(m_info.tool);
}

QString AIUsageCardModel::toolSymbol() const
{
    return AIUsageLook::toolSymbol(m_info.tool);
}

QColor AIUsageCardModel::toolTint() const
{
    return AIUsageLook::toolTint(m_info.tool);
}

QString AIUsageCardModel::resetLabel(const AIUsageLimit &limit)
{
    // Model windows fall through to the label that names the window.
    switch (limit.kind) {
    case AIUsageLimit::Kind::session:
        // The source texts end in a space, which `trimmed` removes.
        return QCoreApplication::translate("AILimitColumn", "Reset sessione in ").trimmed();
    case AIUsageLimit::Kind::weekly:
        return QCoreApplication::translate("AILimitColumn", "Reset settimanale in ").trimmed();
    case AIUsageLimit::Kind::model:
        break;
    }
    return QCoreApplication::translate("AILimitColumn", "Reset %1 in").arg(limit.name);
}

QString AIUsageCardModel::resetCaption(const AIUsageLimit &limit)
{
    QString label = resetLabel(limit);
    // Only the first space becomes a line break: "Reset sessione in" becomes "Reset\nsessione in".
    const qsizetype space = label.indexOf(QLatin1Char(' '));
    if (space >= 0)
        label[space] = QLatin1Char('\n');
    return label;
}

QString AIUsageCardModel::countdown(const AIUsageLimit &limit, Date now)
{
    if (!limit.resetsAt)
        return QStringLiteral("–");
    return limit.kind == AIUsageLimit::Kind::session ? AIUsageTexts::usageClockCountdown(*limit.resetsAt, now)
                                                     : AIUsageTexts::usageShortCountdown(*limit.resetsAt, now);
}

void AIUsageCardModel::refresh()
{
    // Without a usage card, the snapshot and columns are cleared but the last info and timing
    // stay.
    if (!m_layout || !m_layout->card().aiUsage) {
        m_snapshot.reset();
        m_columns.clear();
        Q_EMIT changed();
        return;
    }
    const NotchNotification &card = m_layout->card();
    // The stored start is read once, when a card first arrives. The start registered later in this
    // same refresh therefore does not cut short the intro already under way.
    if (card.id() != m_id) {
        m_id = card.id();
        m_storedAtStart = AIUsageCardTiming::storedIntroStart(m_id);
        m_introReported = false;
    }
    m_info = *card.aiUsage;
    m_snapshot = aiUsageCurrentSnapshot(m_info);
    m_placeholder = AIUsageTexts::usagePlaceholder(aiUsageCurrentStatus(m_info.tool));
    // Without a render, the card's own date stands in as the frame time, which is the moment it
    // was shown.
    const double now = m_layout->render() ? m_layout->render()->time() : card.date.seconds();
    const double shownAt = card.date.seconds();
    const bool hasTitle = m_info.resetTitle().has_value();
    m_timing = AIUsageCardTiming::at(hasTitle, shownAt, m_storedAtStart, now);
    if (!hasTitle || m_storedAtStart) {
        m_contentOpacity = 1;
        m_titleOpacity = 0;
    } else {
        const double since = now - shownAt - AIUsageCardTiming::resetTitleTime;
        m_contentOpacity = AIUsageCardTiming::contentOpacity(since);
        m_titleOpacity = AIUsageCardTiming::titleOpacity(since);
    }
    // Registering the start lets a later showing of this card skip its intro. `introStart` keeps
    // an entry that already exists.
    if (m_timing.appearedAt && !m_storedAtStart)
        AIUsageCardTiming::introStart(m_id, *m_timing.appearedAt);
    // The hook is reported once per card for this model.
    if (m_timing.introEnds && !m_introReported) {
        m_introReported = true;
        if (onIntroEnded())
            onIntroEnded()(m_id);
    }

    m_columns.clear();
    if (m_snapshot) {
        const QList<AIUsageLimit> limits = m_snapshot->limits();
        // The dial clock is snapped to the schedule, so elapsed and time move in frame steps. The
        // countdown uses `now` floored to whole seconds.
        const double drawn = AIUsageCardTiming::schedule(m_timing.appearedAt, int(limits.size())).entryAt(shownAt, now);
        for (int i = 0; i < limits.size(); ++i) {
            const AIUsageLimit &limit = limits.at(i);
            m_columns.append(QVariantMap{
                {QStringLiteral("key"), limit.key},
                {QStringLiteral("percent"), limit.percent},
                {QStringLiteral("elapsed"), AIUsageCardTiming::elapsed(m_timing.appearedAt, drawn, i)},
                {QStringLiteral("time"), drawn},
                {QStringLiteral("caption"), resetCaption(limit)},
                {QStringLiteral("countdown"), countdown(limit, Date(std::floor(now)))},
                {QStringLiteral("warning"), limit.percent >= 90},
                {QStringLiteral("sideBySide"), limits.size() < 3},
                {QStringLiteral("divider"), limits.size() < 3 && i > 0},
                {QStringLiteral("tool"), int(m_info.tool)},
            });
        }
    }
    Q_EMIT changed();
}
