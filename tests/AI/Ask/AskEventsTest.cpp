// What a hook call's body asks of the centre, read without a connection.

#include "AI/Ask/AskEvents.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Invalid JSON or a non-object top level gives an empty object, which AskEvents::read then treats
// as having no event name.
QJsonObject body(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(AskEvents, ReadsEachEvent)
{
    using Kind = AskEvent::Kind;
    // headline and detail are what the card would show; they are empty for kinds that show no
    // card.
    struct Case
    {
        const char *name;
        const char *json;
        Kind kind;
        QString headline;
        QString detail;
    };
    // The rows show several rules. The Edit path is cut to its last two components, and whitespace
    // in a notice message collapses to single spaces. One failing question or option turns the
    // whole set into unreadableQuestion, keeping the first question's text when the list itself is
    // usable. A detail of "Ha una domanda per te." is used when questions is not a list or the
    // list holds a non-object.
    const std::vector<Case> cases = {
        {"a command to run",
         R"({"hook_event_name":"PermissionRequest","tool_name":"Bash","tool_input":{"command":"ls -la"}})",
         Kind::permission, "Claude Code chiede il permesso", "Bash: ls -la"},
        {"a file to edit",
         R"({"hook_event_name":"PermissionRequest","tool_name":"Edit","tool_input":{"file_path":"/a/b/src/x.c"}})",
         Kind::permission, "Claude Code chiede il permesso", "Edit: src/x.c"},
        {"a tool without input", R"({"hook_event_name":"PermissionRequest","tool_name":"Web","tool_input":"odd"})",
         Kind::permission, "Claude Code chiede il permesso", "Web"},
        {"questions that parse",
         R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":"Quale?","options":[{"label":"A"}]}]}})",
         Kind::question, "Claude Code ha una domanda", "Quale?"},
        {"a question without options parses",
         R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":"Nome?"}]}})",
         Kind::question, "Claude Code ha una domanda", "Nome?"},
        {"one question of two does not parse: a notice with the first text",
         R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":"Prima?"},{"question":""}]}})",
         Kind::unreadableQuestion, "Claude Code ha una domanda", "Prima?"},
        {"an option without a label",
         R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":"Q?","options":[{"label":""}]}]}})",
         Kind::unreadableQuestion, "Claude Code ha una domanda", "Q?"},
        {"questions that are no list",
         R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":"Q?"}})",
         Kind::unreadableQuestion, "Claude Code ha una domanda", "Ha una domanda per te."},
        {"a list holding a text",
         R"({"hook_event_name":"PermissionRequest","tool_name":"AskUserQuestion","tool_input":{"questions":[{"question":"Q?"},"x"]}})",
         Kind::unreadableQuestion, "Claude Code ha una domanda", "Ha una domanda per te."},
        {"idle notice",
         R"({"hook_event_name":"Notification","message":"Aspetto\n\n  te","notification_type":"idle_prompt"})",
         Kind::notice, "Claude Code ti sta aspettando", "Aspetto te"},
        {"elicitation",
         R"({"hook_event_name":"Notification","message":"Scegli","notification_type":"elicitation_dialog"})",
         Kind::notice, "Claude Code ha bisogno di te", "Scegli"},
        {"needs input without a message",
         R"({"hook_event_name":"Notification","notification_type":"agent_needs_input"})", Kind::notice,
         "Claude Code ha bisogno di te", "Aspetta una tua risposta."},
        {"a prompt", R"({"hook_event_name":"UserPromptSubmit"})", Kind::sessionActivity, "", ""},
        {"after a tool", R"({"hook_event_name":"PostToolUse"})", Kind::sessionActivity, "", ""},
        {"stop", R"({"hook_event_name":"Stop"})", Kind::sessionActivity, "", ""},
        {"session end", R"({"hook_event_name":"SessionEnd"})", Kind::sessionActivity, "", ""},
        {"unknown event", R"({"hook_event_name":"SubagentStop"})", Kind::other, "", ""},
        {"event name of another type", R"({"hook_event_name":7})", Kind::other, "", ""},
    };
    for (const Case &c : cases) {
        // The trace names the failing row, since all rows run in one test.
        SCOPED_TRACE(c.name);
        const AskEvent event = AskEvents::read(body(c.json));
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.info.headline, c.headline);
        EXPECT_EQ(event.info.detail, c.detail);
        // isHeld must be true exactly for permission and question, never for notices, activity or
        // unknown events.
        EXPECT_EQ(event.isHeld(), c.kind == Kind::permission || c.kind == Kind::question);
        // Raw questions JSON travels only with a question that parsed, not with an unreadable one.
        EXPECT_EQ(event.info.questionsJSON.has_value(), c.kind == Kind::question);
    }
}

TEST(AskEvents, CarriesSessionProjectAndTheRawQuestions)
{
    const AskEvent event = AskEvents::read(body(
        R"({"hook_event_name":"PermissionRequest","session_id":"s-1","cwd":"/home/dev/quill/","tool_name":"AskUserQuestion",)"
        R"("tool_input":{"questions":[{"question":"Quale?","header":"DB","multiSelect":true,"options":[{"label":"A","description":"d"}]}]}})"));
    ASSERT_EQ(event.kind, AskEvent::Kind::question);
    EXPECT_EQ(event.sessionID, "s-1");
    EXPECT_EQ(event.info.sessionID, "s-1");
    EXPECT_EQ(event.info.project, "quill");
    ASSERT_EQ(event.info.questions.size(), 1);
    EXPECT_EQ(event.info.questions[0], (AIQuestion{"Quale?", "DB", {{"A", "d"}}, true}));
    EXPECT_EQ(
        *event.info.questionsJSON,
        R"([{"header":"DB","multiSelect":true,"options":[{"description":"d","label":"A"}],"question":"Quale?"}])");

    // A number session_id and an array cwd read as empty strings instead of failing the event.
    const AskEvent wrongTypes = AskEvents::read(body(R"({"hook_event_name":"Notification","session_id":5,"cwd":[]})"));
    EXPECT_EQ(wrongTypes.sessionID, "");
    EXPECT_EQ(wrongTypes.info.project, "");
}
