/*
 * Table-driven tests of the pure helpers behind the ask cards and replies. AskFormatting turns a
 * tool call into a "Tool: detail" line and shortens text. AIQuestion::parse checks one question
 * object, and AskReplies builds the exact JSON bodies sent back. AskRequestCheck vets Host values
 * and compares paths. Each parameterised suite takes its instance names from the case's name field
 * through caseName.
 */
#include "Records/AIAskInfo.h"
#include "AI/Ask/AskFormatting.h"
#include "AI/Ask/AskReplies.h"
#include "AI/Ask/AskRequestCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

QJsonObject object(const char *json)
{
    // Invalid JSON or a non-object top level yields an empty object, which the helpers receive as
    // having no members.
    return QJsonDocument::fromJson(json).object();
}

// Shared by every suite below, so every case name must be a valid gtest name: letters and digits
// only.
auto caseName = [](const auto &info) { return std::string(info.param.name); };

struct SummaryCase
{
    const char *name;
    const char *tool;
    const char *input;
    const char *expected;
};

class SummaryTable : public ::testing::TestWithParam<SummaryCase>
{};

TEST_P(SummaryTable, Summarises)
{
    EXPECT_EQ(AskFormatting::askSummary(GetParam().tool, object(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// The rows show the preferences: command beats file_path, and url beats other text members such as
// prompt. A non-text command is skipped, and input with no usable member leaves only the tool
// name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SummaryTable,
    ::testing::Values(SummaryCase{"Command", "Bash", R"({"command":"ls -la","description":"list"})", "Bash: ls -la"},
                      SummaryCase{"FilePath", "Write", R"({"file_path":"/Users/x/proj/src/app.ts","content":"x"})",
                                  "Write: src/app.ts"},
                      SummaryCase{"Url", "WebFetch", R"({"url":"https://example.org/a","prompt":"p"})",
                                  "WebFetch: https://example.org/a"},
                      SummaryCase{"FirstTextMember", "Grep", R"({"n":3,"pattern":"TODO"})", "Grep: TODO"},
                      SummaryCase{"EmptyInput", "Bash", "{}", "Bash"},
                      SummaryCase{"CommandNotText", "Bash", R"({"command":5})", "Bash"},
                      SummaryCase{"CommandBeatsFile", "X", R"({"file_path":"/a/b/c","command":"make"})", "X: make"},
                      SummaryCase{"ShortFilePath", "Read", R"({"file_path":"main.c"})", "Read: main.c"}),
    caseName);

TEST(AskFormatting, LongCommandBecomesOneLineOf140EndingInEllipsis)
{
    QString command;
    // Thirty lines make 270 characters, nearly twice the limit.
    for (int i = 0; i < 30; ++i)
        command += QStringLiteral("echo %1\n").arg(i, 3, 10, QLatin1Char('0')); // 9 characters per line
    ASSERT_GE(command.size(), 270);
    const QString summary = AskFormatting::askSummary("Bash", QJsonObject{{"command", command}});
    // The 140 includes the "Bash: " prefix and the final U+2026: newlines become spaces, then the
    // whole line is cut to 139 characters plus the ellipsis.
    EXPECT_EQ(summary.size(), 140);
    EXPECT_TRUE(summary.endsWith(QChar(0x2026)));
    EXPECT_FALSE(summary.contains('\n'));
    EXPECT_TRUE(summary.startsWith("Bash: echo 000 echo 001"));
}

struct ShortenCase
{
    const char *name;
    QString text;
    int limit;
    QString expected;
};

class ShortenTable : public ::testing::TestWithParam<ShortenCase>
{};

TEST_P(ShortenTable, Shortens)
{
    EXPECT_EQ(AskFormatting::shortened(GetParam().text, GetParam().limit), GetParam().expected);
}

// The limit includes the ellipsis, so "abcdef" at 5 keeps "abcd" and a limit of 1 leaves only
// U+2026. Runs of any whitespace, no-break and em spaces included, become one space, and the ends
// are trimmed. In the flag row each flag is four UTF-16 units, yet two flags plus the ellipsis fit
// a limit of 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShortenTable,
    ::testing::Values(ShortenCase{"Collapses", " a \t b\n\nc ", 140, "a b c"},
                      ShortenCase{"UnicodeSpace", QStringLiteral("a\u00A0\u2003b"), 140, "a b"},
                      ShortenCase{"ExactlyAtLimit", "abcde", 5, "abcde"},
                      ShortenCase{"OneOver", "abcdef", 5, QStringLiteral("abcd\u2026")},
                      ShortenCase{"LimitOne", "abc", 1, QStringLiteral("\u2026")}, ShortenCase{"Empty", "", 140, ""},
                      // A character the reader sees as one is never cut: the flag stays whole.
                      ShortenCase{"GraphemesNotCodeUnits",
                                  QStringLiteral("\U0001F1EE\U0001F1F9\U0001F1EE\U0001F1F9xyz"), 3,
                                  QStringLiteral("\U0001F1EE\U0001F1F9\U0001F1EE\U0001F1F9\u2026")}),
    caseName);

TEST(AskFormatting, PathPieces)
{
    EXPECT_EQ(AskFormatting::lastPathComponents("/Users/a/src/main.c"), "src/main.c");
    EXPECT_EQ(AskFormatting::lastPathComponents("main.c"), "main.c");
    // Empty segments from doubled slashes are dropped before the last two components are taken.
    EXPECT_EQ(AskFormatting::lastPathComponents("//a//b//"), "a/b");
    EXPECT_EQ(AskFormatting::lastPathComponents(""), "");
    EXPECT_EQ(AskFormatting::projectName("/Users/a/proj"), "proj");
    EXPECT_EQ(AskFormatting::projectName("/Users/a/proj/"), "proj");
    // The root alone has no folder name, so "/" comes back unchanged.
    EXPECT_EQ(AskFormatting::projectName("/"), "/");
    EXPECT_EQ(AskFormatting::projectName(""), "");
}

struct QuestionCase
{
    const char *name;
    const char *json;
    bool parses;
};

class QuestionTable : public ::testing::TestWithParam<QuestionCase>
{};

TEST_P(QuestionTable, Parses)
{
    EXPECT_EQ(AIQuestion::parse(object(GetParam().json)).has_value(), GetParam().parses);
}

// A question needs non-empty question text, and every object option needs a non-empty label. A
// missing or empty option list still parses, and so do options that are not objects.
INSTANTIATE_TEST_SUITE_P(
    Objects, QuestionTable,
    ::testing::Values(
        QuestionCase{"Full", R"({"question":"Q?","header":"H","options":[{"label":"A"}],"multiSelect":true})", true},
        QuestionCase{"NoOptions", R"({"question":"Q?"})", true},
        QuestionCase{"EmptyOptions", R"({"question":"Q?","options":[]})", true},
        QuestionCase{"EmptyObject", "{}", false}, QuestionCase{"EmptyQuestion", R"({"question":""})", false},
        QuestionCase{"QuestionNotText", R"({"question":3})", false},
        QuestionCase{"OptionWithoutLabel", R"({"question":"Q","options":[{"label":"A"},{"description":"d"}]})", false},
        QuestionCase{"OptionEmptyLabel", R"({"question":"Q","options":[{"label":""}]})", false},
        QuestionCase{"OptionsNotObjects", R"({"question":"Q","options":["A","B"]})", true}),
    caseName);

TEST(AIQuestion, ParsedFields)
{
    const auto parsed = AIQuestion::parse(object(
        R"({"question":"Quale?","header":"Scelta","options":[{"label":"A","description":"prima"},{"label":"B"}],"multiSelect":true})"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->question, "Quale?");
    EXPECT_EQ(parsed->header, "Scelta");
    EXPECT_TRUE(parsed->multiSelect);
    EXPECT_EQ(parsed->options, (QList<AIQuestion::Option>{{"A", "prima"}, {"B", ""}}));

    // A wrongly typed header, multiSelect or options falls back to empty, false or no options
    // rather than failing the parse.
    const auto plain = AIQuestion::parse(object(R"({"question":"Q","header":1,"multiSelect":"yes","options":"x"})"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->header, "");
    EXPECT_FALSE(plain->multiSelect);
    EXPECT_TRUE(plain->options.isEmpty());
}

TEST(AskReplies, FixedBodiesAreExact)
{
    EXPECT_EQ(AskReplies::noDecision(), "{}");
    EXPECT_EQ(AskReplies::allow(),
              R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})");
    EXPECT_EQ(
        AskReplies::deny(),
        R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny","message":"Negato da Quillanthor."}}})");
}

TEST(AskReplies, AnswersEchoTheQuestions)
{
    const QByteArray questions = R"([{"question":"Dove?","options":[{"label":"qui/lì"}]}])";
    const auto reply = AskReplies::answers(questions, {{"Dove?", "qui/lì"}});
    ASSERT_TRUE(reply);
    // Slashes must not be escaped, so the label "qui/lì" is echoed as written.
    EXPECT_FALSE(reply->contains("\\/"));
    const QJsonObject decision =
        QJsonDocument::fromJson(reply->toUtf8()).object()["hookSpecificOutput"].toObject()["decision"].toObject();
    EXPECT_EQ(decision["behavior"].toString(), "allow");
    // The reply echoes the questions unchanged beside answers keyed by question text; questions
    // that are not JSON give no reply at all.
    EXPECT_EQ(decision["updatedInput"].toObject()["questions"].toArray(), QJsonDocument::fromJson(questions).array());
    EXPECT_EQ(decision["updatedInput"].toObject()["answers"].toObject(), (QJsonObject{{"Dove?", "qui/lì"}}));
    EXPECT_EQ(AskReplies::answers("not json", {}), std::nullopt);
}

struct HostCase
{
    const char *name;
    const char *host;
    bool accepted;
};

class HostTable : public ::testing::TestWithParam<HostCase>
{};

TEST_P(HostTable, Checks)
{
    EXPECT_EQ(AskRequestCheck::isLoopbackHost(QString::fromUtf8(GetParam().host)), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostTable,
    ::testing::Values(HostCase{"LocalhostWithPort", "localhost:47653", true},
                      HostCase{"LoopbackWithPort", "127.0.0.1:47654", true},
                      HostCase{"LoopbackBare", "127.0.0.1", true}, HostCase{"LocalhostUpper", "LOCALHOST", true},
                      HostCase{"Missing", "", false},
                      // A prefix check let these through (a rebound name points at us).
                      HostCase{"LoopbackPrefix", "127.0.0.1.attacker.example", false},
                      HostCase{"LocalhostPrefix", "localhost.attacker.example:47653", false},
                      HostCase{"LocalhostSuffix", "localhostx", false}, HostCase{"EmptyPort", "localhost:", false},
                      HostCase{"PortNotNumber", "localhost:http", false},
                      HostCase{"PortTooLarge", "localhost:99999", false},
                      HostCase{"OtherLoopbackAddress", "127.0.0.2", false}, HostCase{"Ipv6", "[::1]:47653", false}),
    caseName);

TEST(AskRequestCheck, ConstantTimeEquals)
{
    // Equality needs identical length and content, so a prefix or a repeated extension never
    // matches, and two empty strings do.
    EXPECT_TRUE(AskRequestCheck::constantTimeEquals("/claude/abc", "/claude/abc"));
    EXPECT_FALSE(AskRequestCheck::constantTimeEquals("/claude/abd", "/claude/abc"));
    EXPECT_FALSE(AskRequestCheck::constantTimeEquals("/claude/ab", "/claude/abc"));
    EXPECT_FALSE(AskRequestCheck::constantTimeEquals("/claude/abcabc", "/claude/abc"));
    EXPECT_FALSE(AskRequestCheck::constantTimeEquals("", "/claude/abc"));
    EXPECT_FALSE(AskRequestCheck::constantTimeEquals("x", ""));
    EXPECT_TRUE(AskRequestCheck::constantTimeEquals("", ""));
}

} // namespace
