/*
 * Builds the Italian texts shown for usage: countdowns and times to a window's reset, the card
 * placeholder for each status, the settings' status line, and the diagnostics block. Translatable
 * strings go through QCoreApplication::translate in the "AIUsageTexts" context. Times are
 * formatted with the locale from preferredLanguageCode(). Every countdown goes through
 * wholeSecondsUntil, so a target in the past reads as zero.
 */
#include "AI/Usage/AIUsageTexts.h"

#include "Platform/PreferredLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace AIUsageTexts {

namespace {
constexpr qint64 secondsPerDay = 86400;
constexpr qint64 secondsPerHour = 3600;
// Far beyond any window; keeps the conversion to an integer defined for any finite input.
constexpr double longestCountdown = 1e12;

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString via(const QString &name)
{
    return QCoreApplication::translate("AIUsageTexts", "Tramite %1.").arg(name);
}
} // namespace

qint64 wholeSecondsUntil(Date target, Date now)
{
    const double seconds = target.secondsSince(now);
    // Negative, zero and NaN all give 0; fractions are dropped, so 59.9 s becomes 59.
    if (!(seconds > 0))
        return 0;
    return qint64(std::trunc(std::min(seconds, longestCountdown)));
}

QString usageTimeText(Date moment, Date now)
{
    const QDateTime local = moment.toLocalDateTime();
    const QDate today = now.toLocalDateTime().date();
    const QLocale locale(preferredLanguageCode());
    // Today shows only the time; tomorrow uses the translatable "domani" pattern; any other day,
    // earlier or later, shows the weekday and time.
    if (local.date() == today)
        return locale.toString(local, QStringLiteral("HH:mm"));
    if (local.date() == today.addDays(1))
        return locale.toString(local, QCoreApplication::translate("AIUsageTexts", "'domani' HH:mm"));
    return locale.toString(local, QStringLiteral("ddd HH:mm"));
}

QString usageClockCountdown(Date target, Date now)
{
    // Example: 90061 s is 1 day, 1 h, 1 min and 1 s, giving "1g 01:01:01"; under a day only the
    // clock part "01:01:01" is shown.
    const qint64 s = wholeSecondsUntil(target, now);
    const QString clock = twoDigits(s % secondsPerDay / secondsPerHour) + QLatin1Char(':')
        + twoDigits(s % secondsPerHour / 60) + QLatin1Char(':') + twoDigits(s % 60);
    if (s < secondsPerDay)
        return clock;
    return QCoreApplication::translate("AIUsageTexts", "%1g %2").arg(s / secondsPerDay).arg(clock);
}

QString usageShortCountdown(Date target, Date now)
{
    // Example: 90061 s gives "1g 1h" and 3700 s gives "1h 1m"; under an hour minutes are floored
    // but never below 1, so 0–119 s show "1m" and 150 s shows "2m".
    const qint64 s = wholeSecondsUntil(target, now);
    if (s >= secondsPerDay)
        return QCoreApplication::translate("AIUsageTexts", "%1g %2h")
            .arg(s / secondsPerDay)
            .arg(s % secondsPerDay / secondsPerHour);
    if (s >= secondsPerHour)
        return QStringLiteral("%1h %2m").arg(s / secondsPerHour).arg(s % secondsPerHour / 60);
    return QStringLiteral("%1m").arg(s < 120 ? 1 : s / 60);
}

QString usagePlaceholder(const AIUsageStatus &status)
{
    // off and needsLogin both invite the user to connect; ok has no placeholder because the
    // snapshot is shown instead.
    switch (status.kind) {
    case AIUsageStatus::Kind::off:
    case AIUsageStatus::Kind::needsLogin:
        return QCoreApplication::translate("AIUsageTexts", "Clicca per collegare il tuo account");
    case AIUsageStatus::Kind::loading:
        return QCoreApplication::translate("AIUsageTexts", "Sto leggendo i consumi…");
    case AIUsageStatus::Kind::ok:
        return QString();
    case AIUsageStatus::Kind::failed:
        return QCoreApplication::translate("AIUsageTexts", "Non riesco a leggere i consumi");
    }
    return QString();
}

QString statusLine(const MonitorState &state)
{
    // A real snapshot names its source; a demonstration one is ignored and the status decides,
    // preferring the local tool over the web session when both are available.
    if (state.snapshot && state.snapshot->source != AIUsageSource::demo)
        return via(state.snapshot->sourceLabel());
    switch (state.status.kind) {
    case AIUsageStatus::Kind::off:
    case AIUsageStatus::Kind::loading:
    case AIUsageStatus::Kind::ok:
        if (state.cliFound)
            return via(aiToolLocalToolName(state.tool));
        if (state.webLoggedIn)
            return via(aiToolWebName(state.tool));
        return QCoreApplication::translate("AIUsageTexts", "Collegato.");
    case AIUsageStatus::Kind::needsLogin:
        return QCoreApplication::translate("AIUsageTexts", "Accedi per vedere i limiti.");
    case AIUsageStatus::Kind::failed:
        return QCoreApplication::translate("AIUsageTexts", "Non riesco a leggere i limiti.");
    }
    return QString();
}

QString statusText(const MonitorState &state, Date now)
{
    // Plain untranslated phrases used by the diagnostics; ok with no snapshot reads "pronto".
    switch (state.status.kind) {
    case AIUsageStatus::Kind::off:
        return QStringLiteral("spento");
    case AIUsageStatus::Kind::loading:
        return QStringLiteral("lettura in corso");
    case AIUsageStatus::Kind::ok:
        if (state.snapshot) {
            return QStringLiteral("da ") + state.snapshot->sourceLabel() + QStringLiteral(", alle ")
                + usageTimeText(state.snapshot->fetchedAt, now);
        }
        return QStringLiteral("pronto");
    case AIUsageStatus::Kind::needsLogin:
        return QStringLiteral("nessun accesso");
    case AIUsageStatus::Kind::failed:
        return QStringLiteral("errore: ") + state.status.failure;
    }
    return QString();
}

QString diagnosticsText(const MonitorState &state, Date now)
{
    QStringList lines;
    // A header with the status, a line saying which ways are available, then the diary entries
    // indented by two spaces.
    lines.append(aiToolDisplayName(state.tool) + QStringLiteral(" (consumi): ") + statusText(state, now));
    lines.append(QStringLiteral("  ") + aiToolLocalToolName(state.tool) + QStringLiteral(" sul Mac: ")
                 + (state.cliFound ? QStringLiteral("sì") : QStringLiteral("no")) + QStringLiteral(" · ")
                 + aiToolWebName(state.tool) + QStringLiteral(": ")
                 + (state.webLoggedIn ? QStringLiteral("collegato") : QStringLiteral("no")));
    for (const QString &line : state.diary)
        lines.append(QStringLiteral("  ") + line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace AIUsageTexts
