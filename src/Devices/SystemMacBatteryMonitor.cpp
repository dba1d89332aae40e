/*
 * Turns power-source snapshots into a MacBatteryState and raises battery events by comparing two
 * successive readings. start() hooks the sources' change callback and a one-minute timer; until
 * primed, a change goes to prime(), which sets the warning and full flags from that reading
 * without raising anything. Every later change, and every timer tick, goes through refresh(),
 * which stores the reading with setState(), so the feed and stateChanged see only real changes,
 * and hands the old and new reading to evaluate(). Each log() line is both a debug message and an
 * entry in the capped history that diagnostics() shows.
 */
#include "Devices/SystemMacBatteryMonitor.h"

#include "Notch/Views/MacBatteryTexts.h"
#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/StatusColors.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <cmath>

Q_LOGGING_CATEGORY(lcMacBattery, "quillanthor.devices.macbattery", QtWarningMsg)

namespace {

// A number as the power-source descriptions carry it; a Boolean is no number.
std::optional<double> numberValue(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return std::nullopt;
    // Only integer and floating types count; a Boolean or string is rejected even when it would
    // convert.
    switch (it->metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = it->toDouble();
        // Infinities and NaN are treated as missing.
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> boolValue(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    // Only a real bool counts, not a number or text.
    if (it == map.constEnd() || it->metaType() != QMetaType::fromType<bool>())
        return std::nullopt;
    return it->toBool();
}

std::optional<QString> textValue(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || it->metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return it->toString();
}

std::optional<int> readMinutes(const QVariantMap &map, const QString &key)
{
    const std::optional<double> value = numberValue(map, key);
    // Zero or a negative value means no estimate.
    if (!value || *value <= 0)
        return std::nullopt;
    constexpr double maxMinutes = 1e6;
    // The cap keeps the int conversion in range; a fraction such as 0.5 truncates to 0 and is then
    // reported as no estimate.
    const int minutes = int(std::min(*value, maxMinutes));
    return minutes > 0 ? std::optional<int>(minutes) : std::nullopt;
}

} // namespace

SystemMacBatteryMonitor::SystemMacBatteryMonitor(std::unique_ptr<PowerSources> sources, Scheduler &scheduler,
                                                 QObject *parent)
    : QObject(parent),
      m_sources(std::move(sources)),
      m_scheduler(scheduler),
      m_history(diaryCap, QStringLiteral("HH:mm:ss"), scheduler)
{
}

SystemMacBatteryMonitor::~SystemMacBatteryMonitor()
{
    m_scheduler.cancel(m_timer);
    // Clears the battery from the feed so it keeps no stale reading; the guarded pointer skips a
    // feed already gone.
    if (m_feed)
        m_feed->setMacBattery(std::nullopt);
}

std::unique_ptr<MacBatteryMonitor> MacBatteryMonitor::create(Scheduler &scheduler)
{
    auto monitor = std::make_unique<SystemMacBatteryMonitor>(PowerSources::createDefault(), scheduler);
    // The monitor returned by create() always feeds the shared card feed.
    monitor->publishTo(DeviceCardFeed::shared());
    return monitor;
}

std::optional<MacBatteryState> SystemMacBatteryMonitor::readState(const std::optional<QList<QVariantMap>> &sources)
{
    if (!sources)
        return std::nullopt;
    for (const QVariantMap &source : *sources) {
        if (textValue(source, QStringLiteral("Type")) != QStringLiteral("InternalBattery"))
            continue;
        // A missing "Is Present" key counts as present; only an explicit false skips the source.
        if (boolValue(source, QStringLiteral("Is Present")) == false)
            continue;
        const std::optional<double> current = numberValue(source, QStringLiteral("Current Capacity"));
        if (!current)
            continue;
        // A missing maximum defaults to 100, so the current capacity is read directly as a
        // percentage.
        const double maximum = numberValue(source, QStringLiteral("Max Capacity")).value_or(100);
        // A maximum below 1 also leaves the current value as the percentage; otherwise 4500 of
        // 5000 gives 90.
        const double level = maximum < 1 ? *current : std::round(*current / maximum * 100);
        MacBatteryState state;
        state.level = int(std::clamp(level, 0.0, 100.0));
        // Only the exact "AC Power" text counts as on the adapter.
        state.onAC = textValue(source, QStringLiteral("Power Source State")) == QStringLiteral("AC Power");
        state.isCharging = boolValue(source, QStringLiteral("Is Charging")).value_or(false);
        state.isCharged = boolValue(source, QStringLiteral("Is Charged")).value_or(false);
        state.minutesToEmpty = readMinutes(source, QStringLiteral("Time to Empty"));
        state.minutesToFull = readMinutes(source, QStringLiteral("Time to Full Charge"));
        return state;
    }
    return std::nullopt;
}

void SystemMacBatteryMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    QPointer<SystemMacBatteryMonitor> self(this);
    // The guarded pointer makes a late callback do nothing once the monitor is gone.
    m_sources->onChange = [self] {
        if (self)
            self->sourcesChanged();
    };
    // The result of starting notifications is kept only for diagnostics().
    m_notifying = m_sources->start();
    m_timer = m_scheduler.every(rereadInterval, this, [this] {
        refresh();
        m_sources->reread();
    });
}

void SystemMacBatteryMonitor::sourcesChanged()
{
    // Before the first change has primed the flags, changes only prime.
    if (m_primed)
        refresh();
    else
        prime();
}

// The first snapshot: a battery already low or full at launch raises no card.
void SystemMacBatteryMonitor::prime()
{
    // Marked even without a battery, so later changes go through refresh().
    m_primed = true;
    const std::optional<MacBatteryState> reading = readState(m_sources->snapshot());
    if (!reading) {
        log(QStringLiteral("nessuna batteria interna"));
        return;
    }
    setState(reading);
    if (!reading->onAC) {
        m_fullShown = false;
        // A level of 15 on battery counts as already warned low, so evaluate() raises no low card
        // for it.
        m_warned = reading->level < 11 ? Warning::critical : reading->level < 21 ? Warning::low : Warning::none;
    } else {
        m_fullShown = reading->level > 99 || reading->isCharged;
    }
    log(QStringLiteral("avvio ") + MacBatteryTexts::summary(*reading));
}

void SystemMacBatteryMonitor::refresh()
{
    const std::optional<MacBatteryState> reading = readState(m_sources->snapshot());
    // Copied before setState() overwrites m_state; evaluate() needs both readings present.
    const std::optional<MacBatteryState> stored = m_state;
    setState(reading);
    if (reading && stored)
        evaluate(*stored, *reading);
}

void SystemMacBatteryMonitor::setState(const std::optional<MacBatteryState> &state)
{
    // An unchanged reading neither updates the feed nor emits.
    if (state == m_state)
        return;
    m_state = state;
    if (m_feed)
        m_feed->setMacBattery(m_state);
    Q_EMIT stateChanged();
}

void SystemMacBatteryMonitor::publishTo(DeviceCardFeed &feed)
{
    m_feed = &feed;
    // The current reading is pushed at once, not only on the next change.
    feed.setMacBattery(m_state);
}

void SystemMacBatteryMonitor::evaluate(const MacBatteryState &old, const MacBatteryState &now)
{
    const double at = m_scheduler.uptime();
    const bool full = now.isCharged || now.level >= 100;
    if (now.onAC && !old.onAC) {
        log(QStringLiteral("collegato %1%").arg(now.level));
        if (full)
            m_fullShown = true;
        // m_lastPlug is updated even when the card is skipped, so quick repeated plug-ins keep
        // being suppressed.
        if (at - m_lastPlug > plugRepeatWindow)
            emitEvent(MacBatteryEvent::pluggedIn, now);
        m_lastPlug = at;
    }
    if (now.onAC && full && !m_fullShown) {
        m_fullShown = true;
        // A battery full within fullAfterPlugDelay of plugging in is marked shown without a card.
        if (at - m_lastPlug > fullAfterPlugDelay)
            emitEvent(MacBatteryEvent::full, now);
    }
    if (!now.onAC && old.onAC) {
        log(QStringLiteral("scollegato %1%").arg(now.level));
        m_fullShown = false;
    }
    if (now.level <= 94 && !now.isCharged)
        m_fullShown = false;
    // Warnings re-arm only at 25 % or more, so going from 21 to 20 does not warn again in the same
    // discharge.
    if (now.level >= 25)
        m_warned = Warning::none;
    if (!now.onAC) {
        // Critical can still follow low in the same discharge: 20 % raises low, 10 % then raises
        // critical.
        if (now.level <= 10) {
            if (m_warned != Warning::critical) {
                m_warned = Warning::critical;
                emitEvent(MacBatteryEvent::critical, now);
            }
        } else if (now.level <= 20 && m_warned == Warning::none) {
            m_warned = Warning::low;
            emitEvent(MacBatteryEvent::low, now);
        }
    }
}

void SystemMacBatteryMonitor::emitEvent(MacBatteryEvent event, const MacBatteryState &state)
{
    log(QStringLiteral("avviso %1 %2%").arg(MacBatteryTexts::rawValue(event)).arg(state.level));
    if (onEvent)
        onEvent(MacBatteryAlert{event, state, false});
}

void SystemMacBatteryMonitor::log(const QString &line)
{
    qCDebug(lcMacBattery) << line;
    m_history.add(line);
}

NotchNotification SystemMacBatteryMonitor::makeNotification(const MacBatteryAlert &alert)
{
    // Built only from the alert, so it works without a monitor.
    NotchNotification card(
        QCoreApplication::translate("MacBatteryAlert", "Batteria"), MacBatteryTexts::title(alert),
        MacBatteryTexts::detail(alert),
        NotchNotification::Icon::symbol(QStringLiteral("battery.100percent.bolt"), StatusColors::green()));
    card.url = QUrl(QStringLiteral("x-apple.systempreferences:com.apple.Battery-Settings.extension"));
    card.kind = NotchNotification::Kind::battery;
    card.macBattery = alert;
    return card;
}

QString SystemMacBatteryMonitor::diagnostics() const
{
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    QString text = QStringLiteral("Batteria del computer: ")
        + (m_state ? MacBatteryTexts::summary(*m_state) : QStringLiteral("nessuna batteria interna"));
    if (m_state) {
        text += QStringLiteral("\n  alimentatore ") + flag(m_state->onAC) + QStringLiteral(", in carica ")
            + flag(m_state->isCharging) + QStringLiteral(", carica ") + flag(m_state->isCharged);
    }
    text += QStringLiteral("\n  notifiche IOKit: ") + (m_notifying ? QStringLiteral("attive") : QStringLiteral("no"));
    for (const QString &line : m_history.lines())
        text += QStringLiteral("\n  ") + line;
    return text;
}
