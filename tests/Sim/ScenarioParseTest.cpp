#include "sim/Scenario.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::optional<Scenario> parse(const char *json, QString *error = nullptr)
{
    QString local;
    return Scenario::parse(QByteArray(json), error ? error : &local);
}

} // namespace

TEST(ScenarioParse, ReadsGeometrySettingsAndTimedSteps)
{
    QString error;
    auto s = parse(R"({
        "name": "two cards",
        "geometry": {"notch": [200, 38], "hardwareNotch": false, "panel": [700, 320], "scale": 1},
        "duration": 8, "missedEnabled": false, "missedEntries": 2, "until": 20,
        "render": [1.5, 0.25],
        "steps": [
            {"at": 1, "post": {"appName": "WhatsApp", "bundleIdentifier": "net.whatsapp.WhatsApp",
                               "title": "Anna", "body": "Ciao"}},
            {"after": 0.5, "post": {"factory": "welcome", "holdSeconds": 2.4}},
            {"at": 0.2, "hover": {"card": true}},
            {"advance": 2},
            {"render": true}
        ]})",
                   &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->name, "two cards");
    EXPECT_EQ(s->geometry.notchSize, QSizeF(200, 38));
    EXPECT_FALSE(s->geometry.hasHardwareNotch);
    EXPECT_EQ(s->geometry.panelSize, QSizeF(700, 320));
    EXPECT_EQ(s->displayDuration, 8);
    EXPECT_FALSE(s->missedEnabled);
    EXPECT_EQ(s->missedEntries, 2);
    EXPECT_EQ(s->until, 20);
    EXPECT_EQ(s->renderTimes, (std::vector<double>{0.25, 1.5}));

    // Sorted by time, "after" counted from the step before it in the file.
    ASSERT_EQ(s->steps.size(), 5u);
    EXPECT_EQ(s->steps[0].action, ScenarioStep::Action::Hover);
    EXPECT_DOUBLE_EQ(s->steps[0].at, 0.2);
    EXPECT_TRUE(s->steps[0].hoverCard);
    EXPECT_FALSE(s->steps[0].hoverNotch);
    EXPECT_EQ(s->steps[1].action, ScenarioStep::Action::Post);
    EXPECT_EQ(s->steps[1].card.title, "Anna");
    EXPECT_EQ(s->steps[1].card.bundleIdentifier, QString("net.whatsapp.WhatsApp"));
    EXPECT_EQ(s->steps[2].card.factory, "welcome");
    EXPECT_DOUBLE_EQ(s->steps[2].at, 1.5);
    EXPECT_EQ(s->steps[2].card.holdSeconds, 2.4);
    EXPECT_EQ(s->steps[2].card.setFields, QStringList{"holdSeconds"});
    // "advance" moves on from the step before it in the file (the hover at 0.2 s).
    EXPECT_EQ(s->steps[3].action, ScenarioStep::Action::Advance);
    EXPECT_DOUBLE_EQ(s->steps[3].at, 2.2);
    EXPECT_EQ(s->steps[4].action, ScenarioStep::Action::Render);
    EXPECT_DOUBLE_EQ(s->steps[4].at, 2.2);
}

TEST(ScenarioParse, DefaultsWhenOnlyStepsAreGiven)
{
    auto s = parse(R"({"steps": []})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->geometry.notchSize, QSizeF(185, 32));
    EXPECT_TRUE(s->geometry.hasHardwareNotch);
    EXPECT_EQ(s->displayDuration, 5);
    EXPECT_TRUE(s->missedEnabled);
    EXPECT_FALSE(s->until);
}

// Every malformed file names its fault instead of simulating something else.
TEST(ScenarioParse, RejectsMalformedScenariosWithAnExplanation)
{
    struct Case
    {
        const char *name;
        const char *json;
        const char *errorPart;
    };
    const Case cases[] = {
        {"not json", "{steps: []", "not JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"unknown top-level key", R"({"stpes": []})", "unknown key \"stpes\""},
        {"unknown card field", R"({"steps": [{"post": {"title": "x", "colour": "red"}}]})", "unknown key \"colour\""},
        {"unknown kind", R"({"steps": [{"post": {"title": "x", "kind": "toast"}}]})", "unknown kind \"toast\""},
        {"unknown factory", R"({"steps": [{"post": {"factory": "goodbye"}}]})", "unknown factory"},
        {"empty card", R"({"steps": [{"post": {}}]})", "needs a \"factory\""},
        {"two actions", R"({"steps": [{"lock": true, "tray": true}]})", "only one action"},
        {"no action", R"({"steps": [{"at": 1}]})", "needs one action"},
        {"at and after", R"({"steps": [{"at": 1, "after": 1, "render": true}]})", "either \"at\" or \"after\""},
        {"negative time", R"({"steps": [{"at": -1, "render": true}]})", "between 0 and 3600"},
        {"too long", R"({"until": 99999})", "between 0 and 3600"},
        {"steps add up past the limit", R"({"steps": [{"at": 3000, "render": true}, {"after": 700, "render": true}]})",
         "past 3600 s"},
        {"string time", R"({"steps": [{"at": "1", "render": true}]})", "must be a number"},
        {"bad geometry", R"({"geometry": {"notch": [0, 32]}})", "above 0"},
        {"bad live tab", R"({"steps": [{"post": {"kind": "media", "title": "m", "liveTabs": ["radio"]}}]})",
         "unknown live tab"},
        {"fractional count", R"({"steps": [{"post": {"title": "x", "stackCount": 1.5}}]})", "whole number"},
        {"render false", R"({"steps": [{"render": false}]})", "takes true"},
        {"wrong hover", R"({"steps": [{"hover": true}]})", "\"hover\" must be"},
        {"missed entries out of range", R"({"missedEntries": 51})", "between 0 and 50"},
        {"unknown reply service", R"({"steps": [{"post": {"title": "x", "reply": {"service": "signal", "to": "1"}}}]})",
         "steps[0].post.reply: \"service\" must be one of messages"},
        {"reply without chat", R"({"steps": [{"post": {"title": "x", "reply": {"service": "whatsApp", "to": " "}}}]})",
         "\"to\" must name the chat"},
        {"handle on a WhatsApp reply",
         R"({"steps": [{"post": {"title": "x", "reply": {"service": "whatsApp", "to": "1", "handle": "h"}}}]})",
         "for a Messages chat only"},
        {"unknown reply key",
         R"({"steps": [{"post": {"title": "x", "reply": {"service": "telegram", "to": "a", "chat": "b"}}}]})",
         "post.reply: unknown key \"chat\""},
        {"join link that is no web link",
         R"({"steps": [{"post": {"title": "x", "join": {"url": "file:///etc/passwd"}}}]})",
         "\"url\" must be an http or https link"},
        {"unknown join service",
         R"({"steps": [{"post": {"title": "x", "join": {"url": "https://a.b/c", "service": "skype"}}}]})",
         "\"service\" must be one of teams"},
        {"invite not an object", R"({"steps": [{"post": {"title": "x", "invite": true}}]})",
         "\"invite\" must be an object"},
        {"invite start as text", R"({"steps": [{"post": {"title": "x", "invite": {"startIn": "soon"}}}]})",
         "post.invite: \"startIn\" must be a number"},
        {"drop target not a point", R"({"steps": [{"dropTarget": [1]}]})", "\"dropTarget\" must be [x, y]"},
        {"catalog not a path", R"({"catalog": 3})", "\"catalog\" must be a string"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(parse(c.json, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << c.name << ": " << error.toStdString();
    }
}

TEST(ScenarioParse, ErrorNamesTheStep)
{
    QString error;
    EXPECT_FALSE(parse(R"({"steps": [{"render": true}, {"post": {"title": 3}}]})", &error));
    EXPECT_TRUE(error.startsWith("steps[1].post:")) << error.toStdString();
}

TEST(ScenarioParse, MissingFileIsAnError)
{
    QString error;
    EXPECT_FALSE(Scenario::load(QStringLiteral("/nonexistent/scenario.json"), &error));
    EXPECT_TRUE(error.contains("cannot read"));
}

TEST(ScenarioParse, NonFiniteNumbersAreErrors)
{
    // JSON has no NaN, but a number too large for a double reads as an infinity.
    const struct
    {
        const char *name;
        const char *json;
    } cases[] = {
        {"render time", R"({"render": [1e999]})"},
        {"until", R"({"until": 1e999})"},
        {"notch size", R"({"geometry": {"notch": [1e999, 32]}})"},
        {"panel size", R"({"geometry": {"panel": [640, -1e999]}})"},
        {"scale", R"({"geometry": {"scale": 1e999}})"},
        {"step time", R"({"steps": [{"at": -1e999, "render": true}]})"},
        {"advance", R"({"steps": [{"advance": 1e999}]})"},
        {"hold", R"({"steps": [{"post": {"title": "x", "holdSeconds": 1e999}}]})"},
        {"meeting start", R"({"steps": [{"post": {"title": "x", "meetingStartIn": -1e999}}]})"},
        {"invite start", R"({"steps": [{"post": {"title": "x", "invite": {"title": "y", "startIn": 1e999}}}]})"},
        {"drop target", R"({"steps": [{"dropTarget": [1e999, 0]}]})"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(parse(c.json)) << c.name;
}

TEST(NotchSimCommandLine, NonFiniteRenderTimesAreRefused)
{
    // What used to go wrong: "--render nan" was accepted, the tool ended with 0, and every render
    // time that sorted after the NaN was silently dropped.
    const QString tool = QStringLiteral(QUILL_BINARY_DIR "/tools/notch-sim");
    for (const char *value : {"nan", "NaN", "inf", "-inf", "infinity"}) {
        QProcess process;
        process.start(tool,
                      {QStringLiteral("--render"), QString::fromLatin1(value), QStringLiteral("--render"),
                       QStringLiteral("1"), fixturePath(QStringLiteral("sim/two-cards.json"))});
        ASSERT_TRUE(process.waitForFinished(30000)) << value;
        EXPECT_EQ(process.exitCode(), 2) << value;
        EXPECT_TRUE(process.readAllStandardError().contains("--render takes seconds")) << value;
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << value;
    }
}

TEST(ScenarioParse, ReadsWhatCardViewsNeed)
{
    QString error;
    auto s = parse(R"({"steps": [
        {"post": {"title": "Anna", "reply": {"service": "messages", "to": "iMessage;-;+39333", "handle": "+39333",
                                             "name": "Anna R.", "group": true}}},
        {"post": {"title": "Revisione", "meetingStartIn": 300, "join": {"url": "https://zoom.us/j/1", "service": "zoom"}}},
        {"post": {"title": "Invito", "invite": {"title": "Pranzo", "startIn": 3600, "preview": true}}},
        {"post": {"title": "Gruppo", "reply": {"service": "whatsAppChat", "to": "Calcetto"}, "join": {"url": "https://meet.google.com/x"}}},
        {"dropTarget": [240, 20]},
        {"dropTarget": null}
    ]})",
                   &error);
    ASSERT_TRUE(s) << error.toStdString();
    const ScenarioCard &chat = s->steps[0].card;
    ASSERT_TRUE(chat.reply);
    const auto *messages = std::get_if<ReplyTarget::Messages>(&chat.reply->service);
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->chatGUID, "iMessage;-;+39333");
    EXPECT_EQ(messages->handle, QString("+39333"));
    EXPECT_EQ(chat.reply->name, "Anna R.");
    EXPECT_TRUE(chat.reply->isGroup);
    EXPECT_TRUE(chat.setFields.contains("reply"));

    ASSERT_TRUE(s->steps[1].card.join);
    EXPECT_EQ(s->steps[1].card.join->url, QUrl("https://zoom.us/j/1"));
    EXPECT_EQ(s->steps[1].card.join->service, MeetingJoin::Service::zoom);
    EXPECT_EQ(s->steps[1].card.meetingStartIn, 300);

    ASSERT_TRUE(s->steps[2].card.invite);
    EXPECT_EQ(s->steps[2].card.invite->title, "Pranzo");
    EXPECT_EQ(s->steps[2].card.invite->startIn, 3600);
    EXPECT_TRUE(s->steps[2].card.invite->preview);

    EXPECT_TRUE(std::holds_alternative<ReplyTarget::WhatsAppChat>(s->steps[3].card.reply->service));
    EXPECT_EQ(s->steps[3].card.join->service, MeetingJoin::Service::other) << "the default service";

    EXPECT_EQ(s->steps[4].action, ScenarioStep::Action::DropTarget);
    EXPECT_EQ(s->steps[4].dropPoint, QPointF(240, 20));
    EXPECT_FALSE(s->steps[5].dropPoint);
}

// The catalog is found from the scenario's own folder, and one that can't be read is an error
// rather than a run in which no application is installed.
TEST(ScenarioParse, CatalogIsReadFromTheScenariosFolder)
{
    QString error;
    const auto s = Scenario::load(fixturePath(QStringLiteral("views/render-app-icon.json")), &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->catalog, fixturePath(QStringLiteral("views/apps.json")));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("s.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"catalog": "missing.json", "steps": []})");
    file.close();
    EXPECT_FALSE(Scenario::load(file.fileName(), &error));
    EXPECT_TRUE(error.startsWith("scenario: \"catalog\": cannot open")) << error.toStdString();
}
