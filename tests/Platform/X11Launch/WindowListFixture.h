/*
 * Runs the window-list-fixture tool as a child process on a private desktop's display and talks to
 * it one text line at a time. Each command is written to the child's stdin, and replies are read
 * back line by line from its stdout. Both open and command send a line and then block in awaitLine
 * until a reply with the expected prefix arrives, the child exits, or the time-out passes. Every
 * line read, skipped or not, is kept in m_lines. The destructor closes stdin and waits up to five
 * seconds, then kills the child and waits again.
 */
#pragma once

#include "support/PrivateDesktop.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <memory>

// The window-list-fixture process on a private desktop: opens, renames, minimises and closes
// windows on command and reports the keys its windows receive.
class WindowListFixture
{
public:
    explicit WindowListFixture(const PrivateDesktop &desktop)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // DISPLAY is replaced so that the child's windows open on the private desktop's server
        // rather than on the one the tests run under.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        m_process.setProcessEnvironment(environment);
        // The child's stderr goes straight to the test's own stderr, so only stdout is parsed for
        // replies.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(testToolPath(QStringLiteral("window-list-fixture")), QStringList());
    }
    ~WindowListFixture()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    qint64 pid() const { return m_process.processId(); }

    // Opens a window; its id once mapped, or 0.
    quint32 open(const QString &name, int x = 100, int y = 150, int width = 400, int height = 300,
                 const QString &type = QStringLiteral("normal"))
    {
        send(QStringLiteral("open %1 %2 %3 %4 %5 %6").arg(name).arg(x).arg(y).arg(width).arg(height).arg(type));
        const QByteArray line = awaitLine("window ");
        bool ok = false;
        // The reply is "window " followed by a hexadecimal id, and mid(7) drops those seven
        // characters. So "window 1a00003" gives 0x1a00003, while the empty line left after a
        // time-out fails the parse and gives 0.
        const quint32 id = line.mid(7).toUInt(&ok, 16);
        return ok ? id : 0;
    }
    // `verb` ID [argument] ("rename", "iconify", "above", "close"); true once done.
    bool command(const char *verb, quint32 window, const QByteArray &argument = {})
    {
        // Builds a line such as "rename 0x1a00003 <hex>". The argument travels hex-encoded, so a
        // space or newline inside it cannot split the command line.
        QString line = QString::fromLatin1(verb) + QStringLiteral(" 0x") + QString::number(window, 16);
        if (!argument.isEmpty())
            line += QLatin1Char(' ') + QString::fromLatin1(argument.toHex());
        send(line);
        // Any line starting with "ok" ends the wait. The exact comparison then treats "ok"
        // followed by other text, or the empty result of a time-out, as failure.
        return awaitLine("ok") == "ok";
    }
    // The next line starting with `prefix` (skipping others), empty after the time-out.
    QByteArray awaitLine(const QByteArray &prefix, int timeoutMs = 15000)
    {
        QByteArray found;
        (void)QTest::qWaitFor(
            [&] {
                // Drains every complete line already buffered. A partial line stays in the buffer
                // until its newline arrives.
                while (m_process.canReadLine()) {
                    const QByteArray line = m_process.readLine().trimmed();
                    m_lines.append(line);
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
                // Stops waiting once the child has exited, so a dead fixture does not hold the
                // test for the whole time-out. In that case found stays empty.
                return m_process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }

private:
    void send(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        // Waits for the bytes to be flushed, so the command has reached the child before awaitLine
        // starts polling.
        m_process.waitForBytesWritten(5000);
    }

    QProcess m_process;
    QList<QByteArray> m_lines;
};
