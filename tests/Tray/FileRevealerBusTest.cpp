/*
 * Runs FileRevealer on a private session bus in two cases: with a Python fixture that answers as a
 * file manager and prints each call it gets, and with nothing on the bus, where revealing falls
 * back to QDesktopServices. The child process gets the private bus address through its
 * environment, so both sides share that bus. Each test waits on the bus or the fixture with
 * PrivateBus::waitFor.
 */
#include "Platform/PrivateBus.h"
#include "TrayTesting.h"

#include "Tray/TrayDesktop.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

// Stands for the desktop's opener of file URLs.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    // Every URL the desktop handler was asked to open, in call order.
    QList<QUrl> opened;
public Q_SLOTS:
    // Must be a slot, because setUrlHandler calls it by name through the meta-object system.
    void open(const QUrl &url) { opened << url; }
};

TEST(FileRevealerBusTest, AskTheFileManagerToShowTheFiles)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess manager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the fixture at the private bus instead of the user's session bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("tray/file_manager_fixture.py"))});
    ASSERT_TRUE(manager.waitForStarted(5000));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return manager.canReadLine(); }, 10000));
    // The fixture prints ready once it is on the bus; revealing before that would find no file
    // manager.
    EXPECT_EQ(manager.readLine().trimmed(), QByteArray("ready"));

    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/a b.zip")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/c.pdf"))};
    std::unique_ptr<FileRevealer> revealer = FileRevealer::createOn(bus.connection());
    revealer->reveal(files);
    ASSERT_TRUE(PrivateBus::waitFor([&] { return manager.canReadLine(); }, 10000));
    // Both files go in one call, in the order given, with the space percent-encoded.
    EXPECT_EQ(manager.readLine().trimmed(), QByteArray("ShowItems file:///tmp/a%20b.zip file:///tmp/c.pdf startup="));
    manager.terminate();
    manager.waitForFinished(3000);
}

TEST(FileRevealerBusTest, WithoutAFileManagerTheFolderOpens)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    OpenedUrls urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
    std::unique_ptr<FileRevealer> revealer = FileRevealer::createOn(bus.connection());
    revealer->reveal({QUrl::fromLocalFile(QStringLiteral("/tmp/x/one.zip")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/x/two.zip"))});
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !urls.opened.isEmpty(); }, 10000));
    // Both files sit in /tmp/x, so the fallback opens that folder once rather than once per file.
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/x"))}) << "each folder once";
    // Removed so the handler, which points at a stack object, does not outlive this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace

#include "FileRevealerBusTest.moc"
