/*
 * Loads the meeting QML components from the Quillanthor module and checks their properties after
 * invoking their signals or changing their inputs. It also runs the built notch-render tool on the
 * meeting scenarios. make prepends the two imports to a QML snippet and returns the created root
 * object. If creation fails, it returns null and reports the component's errors as a test failure.
 * The render test checks that each scenario exits cleanly and writes a readable image, of the
 * expected size where one is given.
 */
#include "Meetings/MeetingViewHost.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MeetingViewsTest : public ::testing::Test
{
protected:
    std::unique_ptr<QObject> make(const QByteArray &qml)
    {
        // The resource root is added so the Quillanthor import can be found among the compiled-in
        // resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Quillanthor\n" + qml, QUrl(QStringLiteral("qrc:/test/Meeting.qml")));
        // The caller owns the created object, and the pointer is empty when creation failed.
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    QQmlEngine engine;
};

// Only the first activation counts. Activating maybe twice and then accept yields one action call,
// with 1. Afterwards every chip but the chosen one is dimmed.
TEST_F(MeetingViewsTest, AnInvitationIsAnsweredOnce)
{
    const auto root = make(R"(Item {
        property var calls: []
        InviteChips { objectName: "chips"; width: 320; action: function (r) { parent.calls.push(r) } }
    })");
    ASSERT_TRUE(root);
    QObject *maybe = root->findChild<QObject *>(QStringLiteral("inviteMaybe"));
    QObject *accept = root->findChild<QObject *>(QStringLiteral("inviteAccept"));
    QObject *decline = root->findChild<QObject *>(QStringLiteral("inviteDecline"));
    ASSERT_TRUE(maybe && accept && decline);
    EXPECT_FALSE(accept->property("dimmed").toBool()) << "nothing chosen, nothing faded";
    QMetaObject::invokeMethod(maybe, "activated");
    QMetaObject::invokeMethod(maybe, "activated");
    QMetaObject::invokeMethod(accept, "activated");
    EXPECT_EQ(root->property("calls").toList(), QVariantList{1});
    EXPECT_FALSE(maybe->property("dimmed").toBool());
    EXPECT_TRUE(accept->property("dimmed").toBool());
    EXPECT_TRUE(decline->property("dimmed").toBool());
}

TEST_F(MeetingViewsTest, TheJoinChipNamesItsService)
{
    // Service 0 names Teams in the tooltip, and 5 gives the tooltip with no service named.
    const auto other = make("JoinChip { service: 5 }");
    const auto teams = make("JoinChip { service: 0 }");
    ASSERT_TRUE(other && teams);
    EXPECT_EQ(other->property("tooltip").toString(), QStringLiteral("Entra nella riunione"));
    EXPECT_EQ(teams->property("tooltip").toString(), QStringLiteral("Entra nella riunione (Teams)"));
    EXPECT_EQ(teams->property("label").toString(), QStringLiteral("Partecipa"));
}

// With start 1000 and now 955, 45 s remain and show as 0:45. At 0.2 s remaining the text reads
// 0:01, so a part second counts as a whole one. Past the start the text changes and started turns
// true. The ring at that first moment is a quarter along and not pulsing.
TEST_F(MeetingViewsTest, TheCountdownFollowsTheTimeItIsGiven)
{
    const auto text = make("MeetingCountdownText { start: 1000; now: 955 }");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Inizia tra 0:45"));
    text->setProperty("now", 999.8);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Inizia tra 0:01"));
    EXPECT_FALSE(text->property("started").toBool());
    text->setProperty("now", 1005.0);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("È iniziata"));
    EXPECT_TRUE(text->property("started").toBool());
    const auto ring = make("MeetingCountdownRing { start: 1000; now: 955 }");
    ASSERT_TRUE(ring);
    EXPECT_DOUBLE_EQ(ring->property("progress").toDouble(), 0.25);
    EXPECT_FALSE(ring->property("pulsing").toBool());
}

// The reviewers' pictures of the meeting cards: each scenario renders, and the part that tells
// it apart is where it belongs.
TEST(MeetingRender, RendersTheFourMeetingScenarios)
{
    // The images go to a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    struct Case
    {
        const char *scenario;
        const char *at;
        const char *view;
        QSize size;
    };
    // The last case renders only the MeetingCard view of the Discord scenario, so its size is left
    // unchecked. The others render the whole scene at 960 by 440.
    const Case cases[] = {
        {"render-meeting-soon-countdown.json", "1.5", "", QSize(960, 440)},
        {"render-meeting-soon-started.json", "1", "", QSize(960, 440)},
        {"render-meeting-discord.json", "1.2", "", QSize(960, 440)},
        {"render-invite-answered.json", "1.2", "", QSize(960, 440)},
        {"render-meeting-discord.json", "1.2", "MeetingCard", {}},
    };
    for (const Case &c : cases) {
        // The view name is part of the file name, so the two Discord renders don't overwrite each
        // other.
        const QString out = dir.filePath(QString::fromUtf8(c.scenario) + QString::fromUtf8(c.view) + QStringLiteral(".png"));
        QStringList arguments{QStringLiteral("--scenario"),
                              fixturePath(QStringLiteral("views/") + QString::fromUtf8(c.scenario)),
                              QStringLiteral("--at"), QString::fromUtf8(c.at), QStringLiteral("--out"), out};
        // An empty view string means the whole scene, and then no --view is passed.
        if (*c.view)
            arguments << QStringLiteral("--view") << QString::fromUtf8(c.view);
        const ToolRun run = runBuiltTool(QStringLiteral("notch-render"), arguments);
        ASSERT_EQ(run.exitCode, 0) << c.scenario << ": " << run.errorText().toStdString();
        const QImage image(out);
        ASSERT_FALSE(image.isNull()) << c.scenario;
        if (c.size.isValid())
            EXPECT_EQ(image.size(), c.size) << c.scenario;
    }
}

} // namespace
