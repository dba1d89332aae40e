/*
 * Checks sendMessagesReply, which runs the AppleScript tool with the reply script and passes text,
 * chat and handle as plain arguments. It reports an optional failure text through a callback,
 * records in Defaults whether automation is allowed, and writes a reply note. The fixture points
 * the tool path at a shell script that writes its arguments to a file and exits with a status and
 * error text taken from environment variables. Each test waits on the event loop until the
 * callback fires, then reads the recorded arguments, the note and Defaults.
 */
#include "Messaging/MessagesSender.h"
#include "Messaging/OSAScript.h"
#include "Messaging/ReplyNote.h"
#include "Platform/AppleScriptTool.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture tool at the script tool's path, answering a chosen status and error text.
class MessagesSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The fake tool writes each argument it receives into this file, so argv() can read them
        // back.
        argvFile = folder.filePath("argv");
        qputenv("FAKE_OSASCRIPT_ARGV", argvFile.toUtf8());
        // With both variables cleared, the fake succeeds with no error output unless a test calls
        // answerWith.
        qunsetenv("FAKE_OSASCRIPT_STATUS");
        qunsetenv("FAKE_OSASCRIPT_STDERR");
        AppleScriptTool::setPath(QStringLiteral(QUILL_TEST_TOOLS_DIR "/fake_osascript.sh"));
        defaults = std::make_unique<Defaults>(folder.filePath("defaults.json"));
    }
    // The tool path is global, so it is reset here to keep the fixture script from reaching other
    // tests.
    void TearDown() override { AppleScriptTool::setPath(QString()); }

    void answerWith(int status, const QByteArray &errorText)
    {
        qputenv("FAKE_OSASCRIPT_STATUS", QByteArray::number(status));
        qputenv("FAKE_OSASCRIPT_STDERR", errorText);
    }

    std::optional<QString> send(const QString &text, const QString &chat, const std::optional<QString> &handle)
    {
        bool answered = false;
        std::optional<QString> failure;
        // The callback fires when the child process ends. The loop pumps events for up to ten
        // seconds, and failure stays nullopt on success.
        sendMessagesReply(text, chat, handle, *defaults, [&](const std::optional<QString> &result) {
            failure = result;
            answered = true;
        });
        QDeadlineTimer deadline(10000);
        while (!answered && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_TRUE(answered) << "the tool's end is awaited";
        return failure;
    }

    QStringList argv() const
    {
        QFile file(argvFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each argument is followed by a newline, the ASCII record separator 036 and a newline.
        // The split leaves an empty piece after the last argument, which is dropped.
        QStringList out = QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\036\n"));
        out.removeLast();
        return out;
    }

    QTemporaryDir folder;
    QString argvFile;
    std::unique_ptr<Defaults> defaults;
};

TEST_F(MessagesSenderTest, PassesTheReplyAsArgumentsAfterTheScript)
{
    // The text starts with "-e" and holds quotes, a backslash and a line break, each of which
    // could break a script built by pasting the text in.
    const QString text = QStringLiteral("-e \"quoted\" \\ back\nslash");
    EXPECT_EQ(send(text, "iMessage;-;+39333", std::nullopt), std::nullopt);
    const QStringList args = argv();
    // Six arguments: -e and the script, the -- separator, then text, chat id and handle as
    // arguments to the script.
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args[0], "-e");
    EXPECT_EQ(args[1], messagesReplyScript());
    // The script's length is pinned at 468 characters, so any change to its text shows up here.
    EXPECT_EQ(args[1].size(), 468);
    // Used to go wrong: a reply starting with "-" was read by the tool as one of its options.
    EXPECT_EQ(args[2], "--");
    EXPECT_EQ(args[3], text) << "quotes, backslashes and line breaks reach Messages unchanged";
    EXPECT_EQ(args[4], "iMessage;-;+39333");
    EXPECT_EQ(args[5], "") << "no handle: an empty third argument";
    // A successful send records that automation is allowed.
    EXPECT_EQ(defaults->boolValue(messagesAutomationKey), true);
    EXPECT_EQ(lastReplyNote(), "Messaggi: inviato (chat iMessage)");
}

TEST_F(MessagesSenderTest, NotesOnlyTheFirstPieceOfTheChatIdentifier)
{
    // The note keeps only the part of the chat id before the first semicolon. ";;" has an empty
    // first part, which is shown as "?".
    send("ciao", ";;", QStringLiteral("+39333"));
    EXPECT_EQ(lastReplyNote(), "Messaggi: inviato (chat ?)");
    // The handle reaches the tool as the last argument.
    EXPECT_EQ(argv().value(5), "+39333");
}

TEST_F(MessagesSenderTest, RefusedAutomationAsksForThePermission)
{
    const QString permission = QStringLiteral("Consenti a Quillanthor di controllare Messaggi (Privacy › Automazione)");
    struct Case
    {
        const char *name;
        QByteArray errorText;
    };
    // Both the -1743 error number and the words "not authorized", in any letter case, count as a
    // refused permission.
    for (const Case &c : {Case{"error number", "execution error: Not allowed. (-1743)\n"},
                          Case{"words in any case", "Messages got an error: NOT AUTHORIZED to send"}}) {
        // Set to true before each case, so the test sees the send turn it to false.
        defaults->set(messagesAutomationKey, true);
        answerWith(1, c.errorText);
        EXPECT_EQ(send("ciao", "chat1", std::nullopt), permission) << c.name;
        EXPECT_EQ(defaults->boolValue(messagesAutomationKey), false) << c.name;
    }
    // The note holds the exit status and the tool's error text, here from the second case.
    EXPECT_EQ(lastReplyNote(), "Messaggi: errore 1 · Messages got an error: NOT AUTHORIZED to send");
}

TEST_F(MessagesSenderTest, OtherFailuresLeaveTheAutomationStatusAlone)
{
    answerWith(1, "  execution error: Can't get chat id \"x\". (-1728)\n");
    EXPECT_EQ(send("ciao", "chat1", std::nullopt), "Messaggi non ha inviato la risposta");
    // Other errors never write the key, so it stays absent rather than false.
    EXPECT_FALSE(defaults->boolValue(messagesAutomationKey).has_value());
    EXPECT_EQ(lastReplyNote(), "Messaggi: errore 1 · execution error: Can't get chat id \"x\". (-1728)");
}

TEST_F(MessagesSenderTest, AMissingToolIsStatusMinusOne)
{
    // No file exists at this path, so the process cannot start and the sender reports status -1
    // with some error text.
    AppleScriptTool::setPath(folder.filePath("no-such-tool"));
    defaults->set(messagesAutomationKey, true);
    EXPECT_EQ(send("ciao", "chat1", std::nullopt), "Messaggi non ha inviato la risposta");
    EXPECT_TRUE(lastReplyNote().startsWith("Messaggi: errore -1 · ")) << lastReplyNote().toStdString();
    // A tool that did not start is not a refusal, so the stored permission stays true.
    EXPECT_EQ(defaults->boolValue(messagesAutomationKey), true);
}

TEST_F(MessagesSenderTest, ErrorOutputThatIsNotUtf8ReadsAsEmpty)
{
    // Six bytes starting with 0xFF 0xFE, which is not valid UTF-8. runOSAScript is called directly
    // so the raw status and error text can be checked.
    answerWith(3, QByteArray("\xff\xfe bad", 6));
    int status = 0;
    QString errorText = "unset";
    bool answered = false;
    runOSAScript("return", {}, [&](int s, const QString &e) {
        status = s;
        errorText = e;
        answered = true;
    });
    QDeadlineTimer deadline(10000);
    while (!answered && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(errorText, "");
}

} // namespace
