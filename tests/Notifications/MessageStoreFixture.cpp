/*
 * Implements the shared store fixture. SetUp points HomePaths at a temporary home, registers a
 * catalog that knows the Messages app and a shared lookup, then creates the reader. TearDown
 * undoes these steps in reverse order. Each build helper stamps "cmd" and "path" into a JSON
 * command and hands it to a Python tool that writes the store. The path comes either from the
 * fixture home or from the reader's own store paths.
 */
#include "MessageStoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

void buildStoreFixtures(const QJsonArray &commands)
{
    // The script comes first, then one compact JSON argument per command, so a single process run
    // builds every command in the array.
    QStringList arguments{testToolPath(QStringLiteral("message_store_sim.py"))};
    for (const QJsonValue &command : commands)
        arguments.append(QString::fromUtf8(QJsonDocument(command.toObject()).toJson(QJsonDocument::Compact)));
    QProcess tool;
    // The tool's stderr goes to the test output, while stdout stays free for the JSON answer read
    // below.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral("/usr/bin/python3"), arguments);
    // A fatal assertion here only returns from this helper; the calling test keeps running with
    // the failure recorded.
    ASSERT_TRUE(tool.waitForFinished(60000)) << tool.errorString().toStdString();
    // Output that is not a JSON object parses to an empty object, whose "ok" reads false, so the
    // next assertion fails.
    const QJsonObject answer = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
    ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << answer.value(QStringLiteral("error")).toString().toStdString();
}

void buildStoreFixture(const QJsonObject &command)
{
    buildStoreFixtures(QJsonArray{command});
}

void MessageStoreTest::SetUp()
{
    VirtualTimeTest::SetUp();
    // Because home lies inside tempDir, every path homePath builds is under it.
    home = tempDir.filePath(QStringLiteral("home"));
    HomePaths::shared().setHome(home);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    // "Messaggi" is the label the reader tests expect as the title when a message has no handle.
    catalog.install(InstalledApp{QStringLiteral("com.apple.MobileSMS"), QStringLiteral("Messaggi"), icon});
    AppCatalog::setShared(&catalog);
    lookup = std::make_unique<AppLookup>();
    AppLookup::setShared(lookup.get());
    reader = std::make_unique<AppMessageReader>();
}

void MessageStoreTest::TearDown()
{
    // The reader goes first while the catalog and lookup are still registered. Each shared pointer
    // is cleared before its object is destroyed, so no global points at freed memory.
    reader.reset();
    AppLookup::setShared(nullptr);
    lookup.reset();
    AppCatalog::setShared(nullptr);
    HomePaths::shared().reset();
    VirtualTimeTest::TearDown();
}

QString MessageStoreTest::mailDatabase(int version) const
{
    // With the default version 10 this gives "<home>/Library/Mail/V10/MailData/Envelope Index".
    return homePath(QStringLiteral("Library/Mail/V%1/MailData/Envelope Index").arg(version));
}

QString MessageStoreTest::outlookDatabase(const QString &profile) const
{
    return homePath(QStringLiteral("Library/Group Containers/UBF8T346G9.Office/Outlook/Outlook 15 Profiles/") + profile
                    + QStringLiteral("/Data/Outlook.sqlite"));
}

void MessageStoreTest::buildMessages(QJsonObject command)
{
    // insert overwrites any "cmd" or "path" the caller put in the command.
    command.insert(QStringLiteral("cmd"), QStringLiteral("messages"));
    command.insert(QStringLiteral("path"), chatDatabase());
    buildStoreFixture(command);
}

void MessageStoreTest::buildMail(QJsonObject command, int version)
{
    command.insert(QStringLiteral("cmd"), QStringLiteral("mail"));
    command.insert(QStringLiteral("path"), mailDatabase(version));
    buildStoreFixture(command);
}

void MessageStoreTest::buildOutlook(QJsonObject command, const QString &profile)
{
    command.insert(QStringLiteral("cmd"), QStringLiteral("outlook"));
    command.insert(QStringLiteral("path"), outlookDatabase(profile));
    buildStoreFixture(command);
}

void MessageStoreTest::buildWhatsApp(QJsonObject command)
{
    command.insert(QStringLiteral("cmd"), QStringLiteral("whatsapp"));
    command.insert(QStringLiteral("path"), AppMessageReader::whatsAppStorePath());
    buildStoreFixture(command);
}

void MessageStoreTest::buildContacts(QJsonObject command)
{
    command.insert(QStringLiteral("cmd"), QStringLiteral("contacts"));
    command.insert(QStringLiteral("path"), AppMessageReader::whatsAppContactsPath());
    buildStoreFixture(command);
}

void MessageStoreTest::writeFile(const QString &path, qint64 size)
{
    // QFileInfo::path is the parent folder, so only directories are created here.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncate makes an existing longer file shrink to exactly `size` bytes of 'x'.
    file.write(QByteArray(size, 'x'));
}
