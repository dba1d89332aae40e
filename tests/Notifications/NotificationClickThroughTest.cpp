/*
 * Checks what openNotificationSource does when a notification card is clicked. Mail and Calendar
 * cards run an AppleScript through an external runner. Cards with a reply target open a URL or ask
 * the chat services, and Teams cards always go to the services. Each click answers true or false
 * through a callback and leaves a text readable with lastClickNote(). The fixture swaps in a
 * recording URL opener, scripted services and a shell-script runner in the temporary folder, all
 * on virtual time, and undoes the swaps in TearDown. Tests must call installRunner before a click
 * that runs a script.
 */
#include "Notifications/AppleScriptRun.h"
#include "Notifications/ClickThroughServices.h"
#include "Notifications/NotificationClickThrough.h"
#include "Platform/AppleScriptTool.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/UrlOpener.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The chat drivers and the calendar as scripted answers.
class ScriptedClickThroughServices final : public ClickThroughServices
{
public:
    // Records the chat name and answers at once with chatOpens, without any real driver.
    void openWhatsAppChat(const QString &name, std::function<void(bool)> done) override
    {
        whatsAppChats.append(name);
        done(chatOpens);
    }
    // Sets the note that teamsLastNote returns; the tests expect lastClickNote() to read "Teams: "
    // followed by this note.
    void openTeamsChat(const QString &title, std::function<void(bool)> done) override
    {
        teamsChats.append(title);
        note = chatOpens ? QStringLiteral("chat aperta") : QStringLiteral("titolo vuoto");
        done(chatOpens);
    }
    QString teamsLastNote() const override { return note; }
    // Returns the preset event for any card, so each test chooses what the calendar "finds" by
    // setting event.
    std::optional<CalendarEventMatch> calendarEvent(const NotchNotification &) override { return event; }

    bool chatOpens = true;
    QStringList whatsAppChats;
    QStringList teamsChats;
    QString note = QStringLiteral("—");
    std::optional<CalendarEventMatch> event;
};

// Every card has the same body and a bell symbol. Only the bundle ID, app name, title and subtitle
// vary, and those decide how the click is handled.
NotchNotification card(const QString &bundle, const QString &appName, const QString &title = {},
                       const QString &subtitle = {})
{
    NotchNotification n(appName, title, QStringLiteral("testo"),
                        NotchNotification::Icon::symbol("bell.fill", Qt::gray));
    n.bundleIdentifier = bundle;
    n.subtitle = subtitle;
    return n;
}

} // namespace

class ClickThroughTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The shared hooks point at this fixture's members. TearDown clears them before the
        // members are destroyed, so no later test reaches a dead object.
        UrlOpener::setShared(&opener);
        ClickThroughServices::setShared(&services);
        // Points the runner at a path that does not exist until installRunner writes a script
        // there.
        AppleScriptTool::setPath(tempDir.filePath("osascript"));
    }

    void TearDown() override
    {
        AppleScriptTool::setPath({});
        ClickThroughServices::setShared(nullptr);
        UrlOpener::setShared(nullptr);
        VirtualTimeTest::TearDown();
    }

    // A stand-in for the script runner: it records its arguments (NUL-separated) and then runs
    // `behaviour` (shell lines).
    void installRunner(const QString &behaviour)
    {
        const QString record = tempDir.filePath("arguments");
        QFile script(tempDir.filePath("osascript"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Arguments go to a ".part" file that is then renamed. A test that polls recordedArguments
        // while the script runs therefore never reads a half-written list.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1.part'\nmv '%1.part' '%1'\n%2\n")
                         .arg(record, behaviour)
                         .toUtf8());
        script.close();
        // Without the owner's execute bit the runner could not be started, and every script click
        // would take the failure path.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    QStringList recordedArguments() const
    {
        QFile file(tempDir.filePath("arguments"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each argument is followed by a NUL, so splitting leaves one empty element after the last
        // one. A missing file gives an empty list, which is how tests detect that no script ran.
        QStringList arguments = QString::fromUtf8(file.readAll()).split(QChar(0));
        arguments.removeLast(); // after the last NUL
        return arguments;
    }

    std::optional<bool> click(const NotchNotification &n)
    {
        std::optional<bool> answer;
        openNotificationSource(n, nullptr, [&answer](bool opened) { answer = opened; });
        // The runner is a real process, so the test waits up to 20 s of wall time with the event
        // loop running. A missed answer fails the expectation, and the function returns nullopt.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
        return answer;
    }

    RecordingUrlOpener opener;
    ScriptedClickThroughServices services;
};

TEST_F(ClickThroughTest, MailRunsItsScriptWithSubjectAndSender)
{
    installRunner("exit 0");
    // The subject (subtitle) is trimmed of spaces and line feeds before it is passed on, and the
    // title is passed as the sender.
    EXPECT_EQ(click(card("com.apple.mail", "Mail", "Giulia Neri", "  Preventivo giugno \n")), true);
    const QStringList arguments = recordedArguments();
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(arguments[0], "-e");
    EXPECT_EQ(arguments[1], mailOpenScript());
    // Checks the byte length of the script, so any edit to its text makes this test fail.
    EXPECT_EQ(arguments[1].toUtf8().size(), 536);
    EXPECT_EQ(arguments.mid(2), (QStringList{"Preventivo giugno", "Giulia Neri"}));
    EXPECT_EQ(lastClickNote(), "Mail: aperta la schermata esatta");
}

TEST_F(ClickThroughTest, AFailingMailScriptLeavesItsErrorLine)
{
    // The note shows the exit status and the error output with its leading space and line feed
    // removed.
    installRunner("printf ' messaggio non trovato\\n' >&2; exit 1");
    EXPECT_EQ(click(card("com.apple.mail", "Mail", "Giulia", "Preventivo")), false);
    EXPECT_EQ(lastClickNote(), "Mail: errore 1 · messaggio non trovato");
}

TEST_F(ClickThroughTest, MailWithoutASubjectRunsNothing)
{
    installRunner("exit 0");
    // A subject that is empty after trimming runs no script; the click answers false and only
    // opens the app.
    EXPECT_EQ(click(card("com.apple.mail", "Mail", "Giulia", " \n ")), false);
    EXPECT_TRUE(recordedArguments().isEmpty());
    EXPECT_EQ(lastClickNote(), "Mail: aperta l'app");
}

TEST_F(ClickThroughTest, CalendarShowsTheEventByItsIdentifierAndStart)
{
    installRunner("exit 0");
    // The last argument is seconds since midnight: 9 × 3600 + 30 × 60 = 34200.
    services.event = CalendarEventMatch{QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::LocalTime), QString("EV-42")};
    EXPECT_EQ(click(card("com.apple.iCal", "Calendario", "Riunione")), true);
    const QStringList arguments = recordedArguments();
    ASSERT_EQ(arguments.size(), 7);
    EXPECT_EQ(arguments[1], calendarShowScript());
    EXPECT_EQ(arguments[1].toUtf8().size(), 762);
    EXPECT_EQ(arguments.mid(2), (QStringList{"EV-42", "2026", "3", "14", "34200"}));

    // An invalid start and no identifier still run the script. The bundle is written in lower case
    // here, so it is matched without regard to case.
    services.event = CalendarEventMatch{QDateTime(), std::nullopt};
    installRunner("echo 'Calendar got an error' >&2; exit 2");
    EXPECT_EQ(click(card("com.apple.ical", "Calendario", "Riunione")), false);
    EXPECT_EQ(recordedArguments().mid(2), (QStringList{"", "2026", "1", "1", "0"}));
    EXPECT_EQ(lastClickNote(), "Calendario: errore 2 · Calendar got an error");

    // With no event found the script is not run and the click falls back to opening the app.
    services.event.reset();
    EXPECT_EQ(click(card("com.apple.ical", "Calendario", "Riunione")), false);
    EXPECT_EQ(lastClickNote(), "Calendario: aperta l'app");
}

TEST_F(ClickThroughTest, ReplyTargetsOpenTheirChat)
{
    NotchNotification whatsApp = card("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    // A phone number that is only digits is put into a WhatsApp send link.
    whatsApp.reply = ReplyTarget{ReplyTarget::WhatsApp{"391234567890"}, "Anna", false};
    EXPECT_EQ(click(whatsApp), true);
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened()[0].toString(QUrl::FullyEncoded), "whatsapp://send?phone=391234567890");
    EXPECT_EQ(lastClickNote(), "WhatsApp: aperta la schermata esatta");

    // A named chat goes to the chat services instead of the URL opener.
    whatsApp.reply = ReplyTarget{ReplyTarget::WhatsAppChat{"Calcetto"}, "Calcetto", true};
    EXPECT_EQ(click(whatsApp), true);
    EXPECT_EQ(services.whatsAppChats, QStringList{"Calcetto"});

    NotchNotification messages = card("com.apple.MobileSMS", "Messaggi", "Bruno");
    messages.reply = ReplyTarget{ReplyTarget::Messages{"iMessage;-;bruno@example.com", QString("bruno@example.com")},
                                 "Bruno", false};
    EXPECT_EQ(click(messages), true);
    // Qt's URLs take no "@" or "+" in a host: such handles go in the form without "//".
    EXPECT_EQ(opener.opened().last().toString(QUrl::FullyEncoded), "imessage:bruno%40example.com");
    messages.reply =
        ReplyTarget{ReplyTarget::Messages{"iMessage;-;+393331112222", QString("+393331112222")}, "Bruno", false};
    EXPECT_EQ(click(messages), true);
    EXPECT_EQ(opener.opened().last().toString(QUrl::FullyEncoded), "imessage:+393331112222");
    messages.reply = ReplyTarget{ReplyTarget::Messages{"iMessage;-;bruno", QString("bruno")}, "Bruno", false};
    EXPECT_EQ(click(messages), true);
    EXPECT_EQ(opener.opened().last().toString(QUrl::FullyEncoded), "imessage://bruno");

    // When the opener reports failure the click answers false and the note falls back to opening
    // the app.
    opener.setOpens(false);
    EXPECT_EQ(click(messages), false);
    EXPECT_EQ(lastClickNote(), "Messaggi: aperta l'app");
}

TEST_F(ClickThroughTest, TargetsThatCannotOpenAnswerFalse)
{
    NotchNotification messages = card("com.apple.MobileSMS", "Messaggi", "Gruppo");
    // A group chat with no handle has nothing to open.
    messages.reply = ReplyTarget{ReplyTarget::Messages{"iMessage;+;chat42", std::nullopt}, "Gruppo", true};
    EXPECT_EQ(click(messages), false);
    EXPECT_EQ(lastClickNote(), "Messaggi: aperta l'app");

    // A stored number that is not only digits could add parameters to the link.
    NotchNotification whatsApp = card("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    // The number is rejected before any URL is built, so the opener records nothing.
    whatsApp.reply = ReplyTarget{ReplyTarget::WhatsApp{"39123&text=ciao"}, "Anna", false};
    EXPECT_EQ(click(whatsApp), false);
    EXPECT_TRUE(opener.opened().isEmpty());
    EXPECT_EQ(lastClickNote(), "WhatsApp: aperta l'app");
}

TEST_F(ClickThroughTest, TelegramAndOtherApplicationsOpenTheApplication)
{
    NotchNotification telegram = card("ru.keepcoder.Telegram", "Telegram", "Gianni");
    telegram.reply = ReplyTarget{ReplyTarget::Telegram{"Gianni"}, "Gianni", false};
    // Telegram targets get no special handling; the click answers false and opens the app.
    EXPECT_EQ(click(telegram), false);
    EXPECT_EQ(lastClickNote(), "Telegram: aperta l'app");

    // Both teams bundle IDs reach openTeamsChat with the title, and the note copies the services'
    // last note.
    EXPECT_EQ(click(card("com.microsoft.teams2", "Teams", "Progetto X")), true);
    EXPECT_EQ(services.teamsChats, QStringList{"Progetto X"});
    EXPECT_EQ(lastClickNote(), "Teams: chat aperta");
    services.chatOpens = false;
    EXPECT_EQ(click(card("com.microsoft.teams", "Teams", "")), false);
    EXPECT_EQ(lastClickNote(), "Teams: titolo vuoto");

    NotchNotification device = card("com.apple.mail", "Mail", "x", "y");
    // A device card answers false and leaves the previous note untouched.
    device.kind = NotchNotification::Kind::device;
    EXPECT_EQ(click(device), false);
    EXPECT_EQ(lastClickNote(), "Teams: titolo vuoto") << "a card that is not standard leaves no note";
}

TEST_F(ClickThroughTest, WithoutTheScriptRunnerTheClickOpensTheApplication)
{
    // A runner that cannot start reports status -1, and the note then carries a start-error text.
    AppleScriptTool::setPath(tempDir.filePath("missing/osascript"));
    EXPECT_EQ(click(card("com.apple.mail", "Mail", "Giulia", "Preventivo")), false);
    EXPECT_TRUE(lastClickNote().startsWith("Mail: errore -1 · ")) << lastClickNote().toStdString();
}

TEST_F(ClickThroughTest, AHungScriptIsEndedAfterTenSeconds)
{
    // What used to go wrong: the run waited for the script without end, and the click was lost.
    installRunner("exec sleep 600");
    // Calls runOSA directly to watch the timeout without a click in between.
    std::optional<OSAResult> result;
    runOSA(mailOpenScript(), {"a", "b"}, nullptr, [&result](const OSAResult &r) { result = r; });
    // Waits until the runner has really started, so advancing virtual time cannot happen before
    // the process exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recordedArguments().isEmpty(); }, 20000));
    // At 9.9 s virtual there must be no answer. Another 0.1 s reaches the 10 s limit, which ends
    // the run with status -1 and its message.
    scheduler->advance(9.9);
    QCoreApplication::processEvents(); // an answer queued by then would arrive here
    EXPECT_FALSE(result);
    scheduler->advance(0.1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_EQ(result->status, -1);
    EXPECT_EQ(result->errorText, "nessuna risposta dopo 10 s");
    // The killed runner's end still arrives and frees the run (under the sanitizers, a run still
    // held at exit used to read as a leak).
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QCoreApplication::instance()->findChildren<QProcess *>(Qt::FindDirectChildrenOnly).isEmpty(); },
        20000));
}

// The runner writes one megabyte of error output. The run must finish with the real exit status,
// and the error text is cut to osaErrorLimit.
TEST_F(ClickThroughTest, AChattyScriptIsReadWhileItRuns)
{
    // What used to go wrong: standard error was read only after the exit, so a script that wrote
    // more than a pipe holds waited for a reader that never came.
    installRunner("head -c 1000000 /dev/zero | tr '\\000' 'x' >&2; exit 3");
    std::optional<OSAResult> result;
    runOSA("script", {}, nullptr, [&result](const OSAResult &r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_EQ(result->status, 3);
    EXPECT_EQ(result->errorText.size(), osaErrorLimit);
}

TEST_F(ClickThroughTest, ErrorTextThatIsNoUtf8ReadsEmpty)
{
    // Bytes that are not valid UTF-8 give an empty error text while the status is kept.
    installRunner("printf '\\377\\376 rotto' >&2; exit 5");
    std::optional<OSAResult> result;
    runOSA("script", {}, nullptr, [&result](const OSAResult &r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
    EXPECT_EQ(*result, (OSAResult{5, ""}));
}

TEST_F(ClickThroughTest, NoAnswerReachesAnOwnerThatIsGone)
{
    installRunner("exit 0");
    bool called = false;
    auto owner = std::make_unique<QObject>();
    // The owner is destroyed before the runner answers, so the callback must never run. The run
    // itself still completes, which the note shows.
    openNotificationSource(card("com.apple.mail", "Mail", "Giulia", "Preventivo"), owner.get(),
                           [&called](bool) { called = true; });
    owner.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastClickNote() == "Mail: aperta la schermata esatta"; }, 20000));
    QCoreApplication::processEvents(); // an answer queued by then would arrive here
    EXPECT_FALSE(called);
}

TEST_F(ClickThroughTest, TheControllersOpenerTakesTheSameRoad)
{
    // NotificationClickThrough::open must reach the same URL opener and answer as
    // openNotificationSource.
    NotificationClickThrough sourceOpener;
    NotchNotification whatsApp = card("net.whatsapp.WhatsApp", "WhatsApp", "Anna");
    whatsApp.reply = ReplyTarget{ReplyTarget::WhatsApp{"391234567890"}, "Anna", false};
    std::optional<bool> answer;
    sourceOpener.open(whatsApp, [&answer](bool handled) { answer = handled; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 20000));
    EXPECT_EQ(answer, true);
    EXPECT_EQ(opener.opened().value(0), QUrl("whatsapp://send?phone=391234567890"));
}
