/*
 * Table tests for the label parsers of meeting controls. parseToggleLabel and parseShareLabel read
 * an optional bool from a button's wording, with nullopt when the wording says nothing.
 * parseDuration reads a trailing clock into seconds. Each row's name is streamed on failure.
 */
#include "Meetings/LabelRules.h"

#include <gtest/gtest.h>

namespace {

struct LabelCase
{
    const char *name;
    QString label;
    // nullopt means the parser must give no answer at all.
    std::optional<bool> expected;
};

// Turns the optional into text, so a mismatch prints true, false or unknown.
std::string describe(const std::optional<bool> &value)
{
    return value ? (*value ? "true" : "false") : "unknown";
}

TEST(ParseToggleLabel, ReadsWhatTheButtonWouldDo)
{
    // true means the button would switch something on: "Unmute" and "Turn on camera" give true,
    // while "Mute" and "Stop Video" give false. Shortcut hints in parentheses and format
    // characters such as U+200D do not matter. "unmute mute " gives true, so the un- form wins
    // when both appear.
    const LabelCase cases[] = {
        {"mute with shortcut hint", QStringLiteral("Mute (⌘+Shift+M)"), false},
        {"unmute with shortcut hint", QStringLiteral("Unmute (⌘+Shift+M)"), true},
        {"italian turn audio off", QStringLiteral("Disattiva audio"), false},
        {"italian turn audio on", QStringLiteral("Attiva audio"), true},
        {"turn on camera", QStringLiteral("Turn on camera"), true},
        {"turn off camera", QStringLiteral("Turn Off Camera"), false},
        {"camera alone says nothing", QStringLiteral("Camera"), std::nullopt},
        {"empty label", QString(), std::nullopt},
        {"only format characters", QStringLiteral("\u200B\u200E"), std::nullopt},
        {"mute hidden behind a zero-width joiner", QStringLiteral("\u200DMute microphone"), false},
        {"stop video", QStringLiteral("Stop Video"), false},
        {"start video", QStringLiteral("Start Video"), true},
        {"deafen", QStringLiteral("Deafen"), false},
        {"undeafen", QStringLiteral("Undeafen"), true},
        {"italian silence", QStringLiteral("Silenzia"), false},
        {"italian reactivate", QStringLiteral("Riattiva microfono"), true},
        {"interrupt", QStringLiteral("Interrompi video"), false},
        {"avvia", QStringLiteral("Avvia video"), true},
        {"unmute and mute word both", QStringLiteral("unmute mute "), true},
        {"meet in french, turning off", QStringLiteral("Désactiver le micro (ctrl + d)"), false},
        {"meet in french, turning on", QStringLiteral("Activer la caméra (ctrl + e)"), true},
        {"meet in spanish, turning off", QStringLiteral("Desactivar micrófono (ctrl + d)"), false},
        {"meet in spanish, turning on", QStringLiteral("Activar cámara (ctrl + e)"), true},
        {"meet in german, turning off", QStringLiteral("Mikrofon deaktivieren (Strg + D)"), false},
        {"meet in german, turning on", QStringLiteral("Kamera aktivieren (Strg + E)"), true},
    };
    for (const LabelCase &row : cases)
        EXPECT_EQ(describe(parseToggleLabel(row.label)), describe(row.expected)) << row.name;
}

TEST(ParseShareLabel, ReadsWhetherAShareRuns)
{
    // true when the label offers to stop a running share, false when it offers to start one; "Stop
    // share" shows stop taking precedence over share.
    const LabelCase cases[] = {
        {"stop sharing", QStringLiteral("Stop sharing"), true},
        {"share screen", QStringLiteral("Share screen"), false},
        {"italian present", QStringLiteral("Presenta"), false},
        {"italian share screen", QStringLiteral("Condividi schermo"), false},
        {"screen alone", QStringLiteral("Screen"), std::nullopt},
        {"italian stop", QStringLiteral("Interrompi la condivisione"), true},
        {"end share", QStringLiteral("End share"), true},
        {"empty", QString(), std::nullopt},
        {"stop wins over share", QStringLiteral("Stop share"), true},
    };
    for (const LabelCase &row : cases)
        EXPECT_EQ(describe(parseShareLabel(row.label)), describe(row.expected)) << row.name;
}

TEST(ParseDuration, ReadsOnlyAClockAtTheEnd)
{
    // One to three colon parts must end the text, after a space, no-break space or middle dot. For
    // example, "12:34" gives 12·60+34 = 754 and "1:02:03" gives 3600+120+3 = 3723. Parts after the
    // first need two ASCII digits, seconds stay under 60, and "123:45" is refused.
    const struct
    {
        const char *name;
        QString text;
        std::optional<int> seconds;
    } cases[] = {
        {"minutes and seconds", QStringLiteral("12:34"), 754},
        {"hours", QStringLiteral("1:02:03"), 3723},
        {"after a middle dot", QStringLiteral("Riunione · 05:07"), 307},
        {"after a no-break space", QStringLiteral("Durata\u00A000:59"), 59},
        {"single digits after the first part", QStringLiteral("5:7"), std::nullopt},
        {"three-digit minutes", QStringLiteral("123:45"), std::nullopt},
        {"sixty seconds", QStringLiteral("12:60"), std::nullopt},
        {"four parts", QStringLiteral("1:2:3:4"), std::nullopt},
        {"clock not at the end", QStringLiteral("12:34 min"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"only spaces and dots", QStringLiteral(" · · "), std::nullopt},
        {"letters", QStringLiteral("ab:cd"), std::nullopt},
        {"non-ASCII digits", QStringLiteral("١٢:٣٤"), std::nullopt},
        {"empty part", QStringLiteral("12:"), std::nullopt},
        {"forty characters", QString(34, QLatin1Char('x')) + QStringLiteral(" 12:34"), 754},
        {"forty-one characters", QString(35, QLatin1Char('x')) + QStringLiteral(" 12:34"), std::nullopt},
        {"huge text", QString(100000, QLatin1Char(' ')) + QStringLiteral("12:34"), std::nullopt},
    };
    // The whole text may hold at most 40 characters. Thirty-four x's, a space and "12:34" make 40
    // and pass; one more x fails, as does the 100005-character text.
    for (const auto &row : cases)
        EXPECT_EQ(parseDuration(row.text), row.seconds) << row.name;
}

} // namespace
