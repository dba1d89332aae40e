/*
 * Checks the Italian usage texts: countdowns to a reset, clock times relative to now, placeholders
 * for each status, the status line and status text for a monitor state, and the diagnostics block.
 * Every case is measured against the fixed instant now, so the results do not depend on the real
 * clock. in() turns an offset in seconds into a date, and snapshotFrom makes a snapshot stamped at
 * now with only its tool and source set. The table-driven cases use SCOPED_TRACE, so a failing row
 * is named in the report.
 */
#include "AI/Usage/AIUsageTexts.h"
#include "Platform/PreferredLanguage.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace AIUsageTexts;

namespace {
// A fixed Unix instant; the countdown rows depend only on offsets from it.
const Date now = Date::fromUnix(1790000000);

Date in(double seconds)
{
    return now.addingSeconds(seconds);
}

AIUsageSnapshot snapshotFrom(AIUsageSource source, AITool tool = AITool::claude)
{
    AIUsageSnapshot snapshot;
    snapshot.tool = tool;
    snapshot.source = source;
    snapshot.fetchedAt = now;
    return snapshot;
}
} // namespace

TEST(UsageTexts, Countdowns)
{
    struct Row
    {
        const char *name;
        double seconds;
        const char *shortText;
        const char *clockText;
    };
    // The short text keeps the two largest units and drops the rest without rounding: 24h30m gives
    // 1g 0h, and 3h 59s gives 3h 0m. Under an hour it shows minutes only, so 90 s gives 1m and 150
    // s gives 2m. The clock text cuts fractions (119.9 s gives 00:01:59) and shows zero for a past
    // time, while the short text still shows 1m. For 1e300 s the expected text equals exactly
    // 10^12 seconds (11574074 × 86400 + 6400), so a huge offset is capped before it is formatted.
    const QList<Row> rows = {
        {"25 hours", 25 * 3600, "1g 1h", "1g 01:00:00"},
        {"24 hours 30 minutes", 24 * 3600 + 1800, "1g 0h", "1g 00:30:00"},
        {"1 day 2:03:04", 86400 + 2 * 3600 + 3 * 60 + 4, "1g 2h", "1g 02:03:04"},
        {"90 seconds", 90, "1m", "00:01:30"},
        {"150 seconds", 150, "2m", "00:02:30"},
        {"3 hours 59 seconds", 3 * 3600 + 59, "3h 0m", "03:00:59"},
        {"59 minutes 5 seconds", 59 * 60 + 5, "59m", "00:59:05"},
        {"fraction dropped", 119.9, "1m", "00:01:59"},
        {"in the past", -500, "1m", "00:00:00"},
        {"far beyond any window", 1e300, "11574074g 1h", "11574074g 01:46:40"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(usageShortCountdown(in(row.seconds), now), QString::fromUtf8(row.shortText));
        EXPECT_EQ(usageClockCountdown(in(row.seconds), now), QString::fromUtf8(row.clockText));
    }
}

TEST(UsageTexts, ClockTimes)
{
    // The test times are built from now's local date, so today, tomorrow and later are judged by
    // the local calendar.
    const QDateTime localNow = now.toLocalDateTime();
    const QDateTime todayAt = QDateTime(localNow.date(), QTime(14, 5));
    const QDateTime tomorrowAt = QDateTime(localNow.date().addDays(1), QTime(9, 30));
    // Three days ahead is past tomorrow, so the text starts with a short weekday name in the
    // preferred language. The test takes that name from QLocale instead of hard-coding it.
    const QDateTime laterAt = QDateTime(localNow.date().addDays(3), QTime(23, 15));
    EXPECT_EQ(usageTimeText(Date::fromDateTime(todayAt), now), QStringLiteral("14:05"));
    EXPECT_EQ(usageTimeText(Date::fromDateTime(tomorrowAt), now), QStringLiteral("domani 09:30"));
    const QString weekday = QLocale(preferredLanguageCode()).dayName(laterAt.date().dayOfWeek(), QLocale::ShortFormat);
    EXPECT_EQ(usageTimeText(Date::fromDateTime(laterAt), now), weekday + QStringLiteral(" 23:15"));
}

TEST(UsageTexts, Placeholders)
{
    using Kind = AIUsageStatus::Kind;
    // off and needsLogin share one prompt. ok has no placeholder, and a failure shows a fixed
    // message, not its own text ("x").
    EXPECT_EQ(usagePlaceholder(AIUsageStatus::of(Kind::off)), QStringLiteral("Clicca per collegare il tuo account"));
    EXPECT_EQ(usagePlaceholder(AIUsageStatus::of(Kind::needsLogin)),
              QStringLiteral("Clicca per collegare il tuo account"));
    EXPECT_EQ(usagePlaceholder(AIUsageStatus::of(Kind::loading)), QStringLiteral("Sto leggendo i consumi…"));
    EXPECT_EQ(usagePlaceholder(AIUsageStatus::of(Kind::ok)), QString());
    EXPECT_EQ(usagePlaceholder(AIUsageStatus::failed(QStringLiteral("x"))),
              QStringLiteral("Non riesco a leggere i consumi"));
}

TEST(UsageTexts, StatusLines)
{
    using Kind = AIUsageStatus::Kind;
    struct Row
    {
        const char *name;
        MonitorState state;
        QString line;
        QString text;
    };
    const QString claudeWeb = AIWebSessionSite::claude().domain;
    // Each MonitorState is given positionally: tool, status, optional snapshot, CLI sign-in found,
    // web signed in, then log lines; the diagnostics test below shows that the fourth and fifth
    // fields are cliFound and webLoggedIn. A snapshot names its source in the line. With no
    // snapshot, the line names the CLI if it was found, then the web site, and Collegato for ok
    // with neither. A failure with no snapshot overrides the found sign-ins. A demo snapshot
    // counts as no source.
    const QList<Row> rows = {
        {"failed with an older snapshot",
         {AITool::claude,
          AIUsageStatus::failed(QStringLiteral("Claude Code: accesso scaduto")),
          snapshotFrom(AIUsageSource::cli),
          true,
          false,
          {}},
         QStringLiteral("Tramite Claude Code."),
         QStringLiteral("errore: Claude Code: accesso scaduto")},
        {"web snapshot",
         {AITool::codex, AIUsageStatus::of(Kind::ok), snapshotFrom(AIUsageSource::web, AITool::codex), false, true, {}},
         QStringLiteral("Tramite ChatGPT."),
         QStringLiteral("da ChatGPT, alle ") + usageTimeText(now, now)},
        {"off, sign-in found",
         {AITool::claude, AIUsageStatus::of(Kind::off), std::nullopt, true, true, {}},
         QStringLiteral("Tramite Claude Code."),
         QStringLiteral("spento")},
        {"loading, web only",
         {AITool::claude, AIUsageStatus::of(Kind::loading), std::nullopt, false, true, {}},
         QStringLiteral("Tramite ") + claudeWeb + QLatin1Char('.'),
         QStringLiteral("lettura in corso")},
        {"ok without anything",
         {AITool::claude, AIUsageStatus::of(Kind::ok), std::nullopt, false, false, {}},
         QStringLiteral("Collegato."),
         QStringLiteral("pronto")},
        {"demo snapshot is not a source",
         {AITool::claude, AIUsageStatus::of(Kind::needsLogin), snapshotFrom(AIUsageSource::demo), false, false, {}},
         QStringLiteral("Accedi per vedere i limiti."),
         QStringLiteral("nessun accesso")},
        {"failed without a snapshot",
         {AITool::codex,
          AIUsageStatus::failed(QStringLiteral("Codex: errore HTTP 500")),
          std::nullopt,
          true,
          false,
          {}},
         QStringLiteral("Non riesco a leggere i limiti."),
         QStringLiteral("errore: Codex: errore HTTP 500")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(statusLine(row.state), row.line);
        EXPECT_EQ(statusText(row.state, now), row.text);
    }
}

TEST(UsageTexts, DiagnosticsBlock)
{
    MonitorState state{AITool::claude,
                       AIUsageStatus::of(AIUsageStatus::Kind::ok),
                       snapshotFrom(AIUsageSource::cli),
                       true,
                       false,
                       {QStringLiteral("09:00 Claude Code: Corrente 4%"), QStringLiteral("09:05 nessun accesso")}};
    // One header line, one line of sign-in findings, then each log entry indented by two spaces.
    const QStringList lines = diagnosticsText(state, now).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Claude (consumi): da Claude Code, alle ") + usageTimeText(now, now));
    EXPECT_EQ(lines[1], QStringLiteral("  Claude Code sul Mac: sì · claude.ai: no"));
    EXPECT_EQ(lines[2], QStringLiteral("  09:00 Claude Code: Corrente 4%"));
    EXPECT_EQ(lines[3], QStringLiteral("  09:05 nessun accesso"));
    // Switching the tool changes both labels, and a signed-in web session reads collegato instead
    // of sì.
    state.tool = AITool::codex;
    state.cliFound = false;
    state.webLoggedIn = true;
    EXPECT_EQ(diagnosticsText(state, now).split(QLatin1Char('\n'))[1],
              QStringLiteral("  Codex sul Mac: no · ChatGPT: collegato"));
}
