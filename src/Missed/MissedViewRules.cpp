/*
 * Computes, for the QML of the missed views, each size, text, opacity and timing as a plain
 * function of its inputs, so the bindings carry no logic. Every opacity helper is built on one
 * cosine wave, breath. breathFrameAfter gives the next time that wave crosses a tenth, using a
 * phase table built once by breathFramePhases. Texts are masked before any HTML escaping. The only
 * state kept is the motion-setting object that systemReduce follows.
 */
#include "Missed/MissedViewRules.h"

#include "Notch/Core/CardTraits.h"
#include "Notch/Core/TextMeasurer.h"
#include "Notch/Views/CardTextMasking.h"
#include "Platform/PreferredLanguage.h"
#include "Platform/SystemMotionSetting.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Where in its period (0 … 1) the wave crosses each multiple of 1/levels: up to the top, then
// down again.
std::array<double, 2 * MissedViewRules::breathLevels> breathFramePhases()
{
    constexpr int levels = MissedViewRules::breathLevels;
    std::array<double, 2 * levels> phases{};
    for (int k = 0; k <= levels; ++k) {
        // Solves 0.5 − 0.5 cos(2πx) = k/levels for x in the rising half: k = 5 gives acos(0)/2π =
        // 0.25, k = 1 gives about 0.102, and k = levels gives 0.5.
        const double rising = std::acos(1 - 2.0 * k / levels) / (2 * std::numbers::pi);
        phases[size_t(k)] = rising;
        // The falling half mirrors the rising one. k = 0 and k = levels are skipped so the 0 and
        // 0.5 crossings appear once, which leaves the table ascending with 1.0 absent;
        // breathFrameAfter rolls over to the next period instead.
        if (k > 0 && k < levels)
            phases[size_t(2 * levels - k)] = 1 - rising;
    }
    return phases;
}

} // namespace

QString missedRelativeTime(Date date, Date now, const QTimeZone &zone, const QString &languageCode)
{
    const double elapsed = now.secondsSince(date);
    // A negative elapsed time, meaning a date in the future, also lands here.
    if (elapsed < 60)
        return QCoreApplication::translate("MissedListCard", "ora");
    if (elapsed < 3600)
        return QCoreApplication::translate("MissedListCard", "%1 min fa").arg(qint64(elapsed / 60));
    // Both ends are converted into the same zone, so today and yesterday are calendar days there,
    // not 24-hour spans.
    const QDateTime when = date.toDateTime().toTimeZone(zone);
    const QDateTime today = now.toDateTime().toTimeZone(zone);
    const QString clock = when.toString(QStringLiteral("HH:mm"));
    if (when.date() == today.date())
        return clock;
    if (when.date() == today.date().addDays(-1))
        return QCoreApplication::translate("MissedListCard", "ieri %1").arg(clock);
    // An empty language code falls back to the preferred language.
    const QLocale locale(languageCode.isEmpty() ? preferredLanguageCode() : languageCode);
    return locale.toString(when.date(), QStringLiteral("d MMM"));
}

MissedViewRules *MissedViewRules::create(QQmlEngine *, QJSEngine *)
{
    return new MissedViewRules;
}

QString MissedViewRules::pillLabel(int count)
{
    return CardTraits::missedPillLabel(count);
}

QSizeF MissedViewRules::pillSize(int count)
{
    return CardTraits::missedPillSize(count, TextMeasurer::shared());
}

double MissedViewRules::panelHeight(int entries, double expandedExtra)
{
    // The entry count is raised to 1 before scaling, so an empty list still gets one row: 0 or 1
    // entries give 58, 3 give 174, and 5 give 290, which is capped to 258.1.
    return std::min(expandedExtra + rowHeight * std::max(entries, 1), maxPanelHeight);
}

bool MissedViewRules::panelScrolls(int entries, double expandedExtra)
{
    // Uses the raw count, unlike panelHeight, so for one or more entries it is true exactly when
    // panelHeight is capped.
    return expandedExtra + rowHeight * entries > maxPanelHeight;
}

double MissedViewRules::cardHeight(int entries, double expandedExtra)
{
    // For 3 entries and no extra: 174 + 10 + 60 = 244.
    return panelHeight(entries, expandedExtra) + 10 + footerHeight;
}

double MissedViewRules::breath(double t)
{
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / breathPeriod);
}

double MissedViewRules::breathFrameAfter(double t)
{
    // The table is built once, on the first call.
    static const auto phases = breathFramePhases();
    // Seconds since the reference date are good to about a microsecond.
    constexpr double slack = 1e-6 / breathPeriod;
    const double periods = std::floor(t / breathPeriod);
    // Example: t = 2.0 gives periods 1 and into about 0.111. The first phase above that is about
    // 0.148, so the next frame is at about 2.066 s.
    const double into = t / breathPeriod - periods;
    for (const double phase : phases) {
        // A time within slack of a crossing counts as that crossing, so a frame scheduled exactly
        // at a crossing gets the next one rather than itself.
        if (phase > into + slack)
            return (periods + phase) * breathPeriod;
    }
    // Past the last falling crossing, the next frame is the wave's bottom at the start of the
    // following period.
    return (periods + 1) * breathPeriod;
}

double MissedViewRules::brightBreath(double t)
{
    // Ranges from 0.22 at the wave's bottom to 1.0 at its top.
    return 0.22 + 0.78 * breath(t);
}

double MissedViewRules::dotFill(bool pulses, bool, bool reduceMotion, double t)
{
    // The fill depends only on pulses, reduceMotion and t: a pulsing dot swings from 0.45 to 1.0,
    // and a still one stays opaque.
    return pulses && !reduceMotion ? 0.45 + 0.55 * breath(t) : 1.0;
}

double MissedViewRules::dotGlow(bool pulses, bool hovering, bool reduceMotion, double t)
{
    // Hovering raises the glow. When pulsing it goes from 0.15–0.6 to 0.3–0.75; when still, from
    // 0.55 to 0.75.
    if (pulses && !reduceMotion)
        return (hovering ? 0.3 : 0.15) + 0.45 * breath(t);
    return hovering ? 0.75 : 0.55;
}

double MissedViewRules::sheenAlpha(bool reduceMotion, double t)
{
    return reduceMotion ? 0.09192 : brightBreath(t) * 0.12;
}

double MissedViewRules::beaconPulse(bool reduceMotion, double t)
{
    return reduceMotion ? 0.766 : brightBreath(t);
}

bool MissedViewRules::beaconEnabled()
{
    return Defaults::shared().boolSwitch(QStringLiteral("missedBeaconEnabled"), true);
}

bool MissedViewRules::beaconDrawn(double notchWidth)
{
    // Re-reads the stored default on each call.
    return beaconEnabled() && notchWidth > 1;
}

bool MissedViewRules::systemReduceMotion()
{
    return SystemMotionSetting::shared().reduceMotion();
}

bool MissedViewRules::systemReduce()
{
    SystemMotionSetting &current = SystemMotionSetting::shared();
    // Connects on the first read, and again whenever the shared setting object has been replaced,
    // dropping the old connection. This way systemReduceChanged comes only from the current
    // object, and nothing is reported before the property is first read. QPointer turns a
    // destroyed old object into null, which skips the disconnect.
    if (m_followed != &current) {
        if (m_followed)
            disconnect(m_followed, nullptr, this, nullptr);
        m_followed = &current;
        connect(&current, &SystemMotionSetting::changed, this, &MissedViewRules::systemReduceChanged);
    }
    return current.reduceMotion();
}

double MissedViewRules::rowTrailingClearance(bool canExpand, int count)
{
    // A chevron, or a count of two or more, needs the wider 68.
    return canExpand || count >= 2 ? 68 : 30;
}

QString MissedViewRules::rowDetail(const QString &body, const QString &appName)
{
    // An empty body shows the application name unmasked; a non-empty body goes through the
    // masking.
    return body.isEmpty() ? appName : CardTextMasking::shared().maskedBody(body);
}

QString MissedViewRules::bubbleText(const QString &title, const QString &body, bool showsTitle)
{
    const CardTextMasking &masking = CardTextMasking::shared();
    // With an empty body, the masked title stands in for the text and the sender prefix is left
    // out.
    const QString text = body.isEmpty() ? masking.maskedTitle(title) : masking.maskedBody(body);
    if (showsTitle && !body.isEmpty())
        return QStringLiteral("<span style=\"font-weight:600; color:#ffffff\">%1</span>&nbsp;&nbsp;%2")
            .arg(masking.maskedTitle(title).toHtmlEscaped(), text.toHtmlEscaped());
    return text.toHtmlEscaped();
}

double MissedViewRules::subRowDelay(int index)
{
    // Index 0 waits 0.03 s; index 2 waits 0.12 s.
    return index * 0.045 + 0.03;
}

double MissedViewRules::subRowOffset(double shown, bool reduceMotion)
{
    // shown is clamped first: 0.25 gives −9 points, and anything at or above 1 gives 0.
    return reduceMotion ? 0 : -12 * (1 - std::clamp(shown, 0.0, 1.0));
}

QString MissedViewRules::relativeTime(double date, double now)
{
    // Uses the system time zone and the preferred language through missedRelativeTime's defaults.
    return missedRelativeTime(Date(date), Date(now));
}

QString MissedViewRules::chevronTooltip(bool expanded)
{
    return expanded ? QCoreApplication::translate("MissedListCard", "Richiudi i messaggi") : QCoreApplication::translate("MissedListCard", "Mostra tutti i messaggi");
}
