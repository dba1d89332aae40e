/*
 * Checks the pure rules behind the meeting card: countdown and elapsed texts, the progress ring,
 * pulse timing, the control button rows and their glyphs, and the join tooltip. It also checks the
 * rolling countdown digits of MeetingViewRules. Each function gets plain numbers or dates, so no
 * view or running clock is involved.
 */
#include "Meetings/MeetingCardRules.h"
#include "Meetings/MeetingViewRules.h"
#include "Notch/Views/CardStyle.h"

#include <gtest/gtest.h>

namespace meeting_card_rules_test {

using namespace MeetingCardRules;

TEST(MeetingCardRules, CountdownLabel)
{
    struct Case
    {
        const char *name;
        qint64 seconds;
        const char *text;
    };
    // Up to 90 s the label shows m:ss. Beyond that, minutes round up: 91 s gives 2 min, 121 s
    // gives 3 min and 86400 s gives 1440 min. Zero or less reads as started.
    const Case cases[] = {
        {"far in the past", -3600, "È iniziata"},
        {"at the start", 0, "È iniziata"},
        {"one second", 1, "Inizia tra 0:01"},
        {"under a minute", 45, "Inizia tra 0:45"},
        {"59", 59, "Inizia tra 0:59"},
        {"a minute", 60, "Inizia tra 1:00"},
        {"90 still m:ss", 90, "Inizia tra 1:30"},
        {"91 rounds up to 2 min", 91, "Inizia tra 2 min"},
        {"120", 120, "Inizia tra 2 min"},
        {"121", 121, "Inizia tra 3 min"},
        {"a day", 86400, "Inizia tra 1440 min"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(meetingCountdownLabel(c.seconds), QString::fromUtf8(c.text)) << c.name;
}

TEST(MeetingCardRules, CountdownRoundsUpSoTheLastFractionStillCounts)
{
    const Date start(1000);
    // Seconds to the start round up: 0.2 s left gives 1, and 0.4 s past the start gives 0, not −1.
    EXPECT_EQ(countdownSeconds(start, Date(999.8)), 1);
    EXPECT_EQ(countdownSeconds(start, Date(1000)), 0);
    EXPECT_EQ(countdownSeconds(start, Date(1000.4)), 0);
    EXPECT_EQ(countdownSeconds(start, Date(955)), 45);
    // A hostile start never overflows.
    EXPECT_GT(countdownSeconds(Date(1e300), Date(0)), 0);
    EXPECT_LE(countdownSeconds(Date(-1e300), Date(0)), 0);
}

TEST(MeetingCardRules, RingFillsDuringTheLastMinute)
{
    struct Case
    {
        const char *name;
        double remaining;
        double progress;
    };
    // The ring stays empty until 60 s remain, then fills linearly: 45 s gives (60−45)/60 = 0.25
    // and 30 s gives 0.5. It is clamped at 1 from the start on.
    const Case cases[] = {
        {"two minutes away", 120, 0}, {"a minute away", 60, 0}, {"45 s", 45, 0.25},
        {"half way", 30, 0.5},        {"at the start", 0, 1},   {"after the start", -5, 1},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ringProgress(c.remaining), c.progress) << c.name;
}

TEST(MeetingCardRules, PulsesOnlyAfterTheStartAndNeverUnderReducedMotion)
{
    // 0.2 s before the start still shows no pulses; reduced motion suppresses them even after the
    // start.
    EXPECT_FALSE(showsPulses(0.2, false));
    EXPECT_TRUE(showsPulses(0, false));
    EXPECT_TRUE(showsPulses(-5, false));
    EXPECT_FALSE(showsPulses(-5, true));
}

TEST(MeetingCardRules, PulsesRunHalfACycleApart)
{
    // At the start of a cycle the first pulse is born (invisible, ring size), the second is
    // half grown and fading.
    const Pulse first = pulse(0, 0);
    EXPECT_DOUBLE_EQ(first.scale, 1);
    EXPECT_DOUBLE_EQ(first.opacity, 0);
    const Pulse second = pulse(0, 1);
    EXPECT_DOUBLE_EQ(second.scale, 1.25);
    // The second pulse sits half a cycle along, so its opacity is 0.5^1.4 × 0.65.
    EXPECT_NEAR(second.opacity, std::pow(0.5, 1.4) * 0.65, 1e-9);
    // 12 % into the cycle the pulse is fully faded in.
    EXPECT_NEAR(pulse(1.6 * 0.12, 0).opacity, std::pow(0.88, 1.4) * 0.65, 1e-9);
    // One cycle later everything repeats.
    EXPECT_NEAR(pulse(3.2 + 0.4, 0).scale, pulse(0.4, 0).scale, 1e-9);
}

TEST(MeetingCardRules, ElapsedText)
{
    struct Case
    {
        const char *name;
        std::optional<double> since;
        double now;
        const char *text;
    };
    // Fractions are dropped (42.9 s gives 0:42) and hours appear from 3600 s. A since in the
    // future reads 0:00, and no meeting gives an empty text.
    const Case cases[] = {
        {"no meeting", std::nullopt, 100, ""},
        {"just started", 100, 100, "0:00"},
        {"fraction dropped", 100, 142.9, "0:42"},
        {"59:59", 0, 3599, "59:59"},
        {"one hour", 0, 3600, "1:00:00"},
        {"10:05:03", 0, 10 * 3600 + 5 * 60 + 3, "10:05:03"},
        {"since in the future", 500, 100, "0:00"},
    };
    for (const Case &c : cases) {
        const std::optional<Date> since = c.since ? std::optional<Date>(Date(*c.since)) : std::nullopt;
        EXPECT_EQ(elapsedText(since, Date(c.now)), QString::fromLatin1(c.text)) << c.name;
    }
    EXPECT_EQ(discordTimeLine(QStringLiteral("Discord"), QStringLiteral("0:42")), QStringLiteral("Discord · 0:42"));
}

TEST(MeetingCardRules, StandardButtons)
{
    const QColor red = CardStyle::declineRed();
    struct Case
    {
        const char *name;
        std::optional<bool> mic, camera, share;
        QList<Button> buttons;
    };
    const std::optional<bool> unknown;
    // Buttons read as control, symbol, active and colour. Mic true ("muted") and camera false both
    // show the slashed glyph as active. Unknown states stay inactive with plain glyphs, and share
    // is always white.
    const Case cases[] = {
        {"nothing known", unknown, unknown, unknown,
         {{MeetingControl::mic, "mic.fill", false, red},
          {MeetingControl::camera, "video.fill", false, red},
          {MeetingControl::share, "rectangle.on.rectangle", false, Qt::white}}},
        {"muted, camera off, sharing", true, false, true,
         {{MeetingControl::mic, "mic.slash.fill", true, red},
          {MeetingControl::camera, "video.slash.fill", true, red},
          {MeetingControl::share, "rectangle.on.rectangle", true, Qt::white}}},
        {"talking, camera on", false, true, false,
         {{MeetingControl::mic, "mic.fill", false, red},
          {MeetingControl::camera, "video.fill", false, red},
          {MeetingControl::share, "rectangle.on.rectangle", false, Qt::white}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standardButtons(c.mic, c.camera, c.share), c.buttons) << c.name;
}

TEST(MeetingCardRules, DiscordButtons)
{
    const QColor red = CardStyle::declineRed();
    const std::optional<bool> unknown;
    // Unlike the standard row, an unknown camera shows the slashed glyph while inactive, and
    // hangup is active and red in both rows.
    const QList<Button> unknownRow = {
        {MeetingControl::mic, "mic.fill", false, red},
        {MeetingControl::deafen, "speaker.wave.2.fill", false, red},
        {MeetingControl::camera, "video.slash.fill", false, Qt::white},
        {MeetingControl::share, "rectangle.on.rectangle", false, Qt::white},
        {MeetingControl::hangup, "phone.down.fill", true, red},
    };
    EXPECT_EQ(discordButtons(unknown, unknown, unknown, unknown), unknownRow) << "camera unknown: slashed, inactive";
    const QList<Button> busyRow = {
        {MeetingControl::mic, "mic.slash.fill", true, red},
        {MeetingControl::deafen, "speaker.slash.fill", true, red},
        {MeetingControl::camera, "video.fill", true, Qt::white},
        {MeetingControl::share, "rectangle.on.rectangle", true, Qt::white},
        {MeetingControl::hangup, "phone.down.fill", true, red},
    };
    EXPECT_EQ(discordButtons(true, true, true, true), busyRow);
}

TEST(MeetingCardRules, GlyphColourAndSize)
{
    // Active glyphs contrast with their fill, black on white and white on red; inactive glyphs
    // stay white.
    EXPECT_EQ(glyphColor(true, Qt::white), QColor(Qt::black)) << "active share: black on white";
    EXPECT_EQ(glyphColor(true, CardStyle::declineRed()), QColor(Qt::white)) << "active mic: white on red";
    EXPECT_EQ(glyphColor(false, Qt::white), QColor(Qt::white));
    EXPECT_EQ(glyphPointSize(32), 13);
    EXPECT_EQ(glyphPointSize(36), 14);
}

TEST(MeetingCardRules, JoinTooltip)
{
    EXPECT_EQ(joinTooltip(MeetingJoin::Service::other), QStringLiteral("Entra nella riunione"));
    EXPECT_EQ(joinTooltip(MeetingJoin::Service::teams), QStringLiteral("Entra nella riunione (Teams)"));
    EXPECT_EQ(joinTooltip(MeetingJoin::Service::facetime), QStringLiteral("Entra nella riunione (FaceTime)"));
}

} // namespace meeting_card_rules_test

// The start is at 100. At 55.2, the remaining 44.8 s rounds up to 45, which was reached at 55.0,
// so the roll is 0.2 s old with the 0:46 text as previous. At 8.5, 91.5 s rounds to 92, which
// reads "2 min" just like 93, so nothing rolls.
TEST(MeetingViewRules, CountdownDigitsRollUpFromTheSecondBefore)
{
    struct Case
    {
        const char *name;
        double now; // the start is at 100
        QString text, previous;
        double progress;
    };
    // Critically damped, 0.5 s: 1 − e^(−ωt)(1 + ωt) with ω = 2π/0.5.
    const Case cases[] = {
        {"0.2 s after 0:46 became 0:45", 55.2, "Inizia tra 0:45", "Inizia tra 0:46", 0.71542},
        {"0.25 s after 0:01", 99.25, "Inizia tra 0:01", "Inizia tra 0:02", 0.82103},
        {"settled within the second", 55.9, "Inizia tra 0:45", "", 1},
        {"minutes that read the same do not roll", 8.5, "Inizia tra 2 min", "", 1},
        {"the start itself does not roll", 100.1, QString::fromUtf8("\u00c8 iniziata"), "", 1},
        {"long after", 500, QString::fromUtf8("\u00c8 iniziata"), "", 1},
    };
    // With ω = 2π/0.5 = 4π and t = 0.2, ωt ≈ 2.513 and e^−2.513 × 3.513 ≈ 0.2846, so progress ≈
    // 0.7154. After 0.5 s the roll is settled, previous is empty and progress is 1.
    for (const Case &c : cases) {
        const NumericRoll r = MeetingViewRules::countdownRoll(100, c.now);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.text, MeetingViewRules::countdownText(100, c.now)) << c.name;
        EXPECT_EQ(r.previous, c.previous) << c.name;
        EXPECT_NEAR(r.progress, c.progress, 1e-4) << c.name;
        // The countdown digits always roll up in these cases, never down.
        EXPECT_FALSE(r.down) << c.name;
    }
}
