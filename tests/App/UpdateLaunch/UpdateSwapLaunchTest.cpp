#include "App/Launch/OwnAccessibleTree.h"
#include "Platform/PrivateBus.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

// The update road of the built program as a user meets it: a release archive unpacked in a
// folder of the user's, a newer signed release served on loopback, the update card, the settings'
// update row pressed over AT-SPI, and then the folder replaced and the program started again from
// it. The same program under a folder the package manager owns says the package manager updates it.
//
// The program trusts the system's certificates only: it runs in a mount namespace of its own where
// the system's certificate folder holds the loopback server's certificate alone.
namespace {

using Node = OwnAccessibleTree::Node;

const QString kFixtures = QStringLiteral(QUILL_FIXTURES_DIR);

// A real HTTPS server on 127.0.0.1 answering fixed bodies by path.
class ReleaseHost
{
public:
    ReleaseHost()
    {
        QFile cert(kFixtures + QStringLiteral("/feedback/loopback.crt"));
        QFile key(kFixtures + QStringLiteral("/feedback/loopback.key"));
        EXPECT_TRUE(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
        ssl.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(ssl);
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, request] {
                    request->append(socket->readAll());
                    if (!request->contains("\r\n\r\n"))
                        return;
                    const QByteArray path = request->split(' ').value(1);
                    requested << path;
                    const auto found = m_bodies.constFind(path);
                    const QByteArray body = found == m_bodies.cend() ? QByteArray() : *found;
                    socket->write((found == m_bodies.cend() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n")
                                  + QByteArray("Content-Length: ") + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString host() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }
    void serve(const QByteArray &path, const QByteArray &body) { m_bodies[path] = body; }
    QList<QByteArray> requested;

private:
    QSslServer m_server;
    QHash<QByteArray, QByteArray> m_bodies;
};

bool run(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.closeWriteChannel();
    const bool ok =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (out)
        *out = process.readAllStandardOutput().trimmed();
    if (!ok)
        ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return ok;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray infoPlist(const QString &version)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>CFBundleIdentifier</key><string>app.quillanthor</string>"
                          "<key>CFBundleShortVersionString</key><string>%1</string></dict></plist>\n")
        .arg(version)
        .toUtf8();
}

// A copy of the built program in `folder`, as a release archive unpacks it.
bool layOutBuild(const QString &folder, const QString &version)
{
    const QString program = QDir(folder).filePath(QStringLiteral("quillanthor"));
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("Contents")))
        || !QFile::copy(RunningApplication::binaryPath(), program))
        return false;
    QFile plist(QDir(folder).filePath(QStringLiteral("Contents/Info.plist")));
    return plist.open(QIODevice::WriteOnly) && plist.write(infoPlist(version)) > 0
        && QFile::setPermissions(program,
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// Pixels drawn (not black) where the notch's cards show, under the top centre of the screen.
int drawnUnderTheNotch(const QImage &screen)
{
    const int centre = screen.width() / 2;
    int drawn = 0;
    for (int y = 40; y < 200; y += 2) {
        for (int x = centre - 160; x < centre + 160; x += 2)
            drawn += qGray(screen.pixel(x, y)) > 40 ? 1 : 0;
    }
    return drawn;
}

// Every path under `folder`, for a failure's message.
QString listing(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next().mid(folder.size());
    paths.sort();
    return paths.join(QLatin1Char('\n'));
}

// Processes whose program is `path`.
QList<qint64> processesRunning(const QString &path)
{
    QList<qint64> found;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == wanted)
            found << pid;
    }
    return found;
}

// Processes whose command line names `text`.
QList<qint64> processesNaming(const QString &text)
{
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(text.toUtf8()))
            found << pid;
    }
    return found;
}

// Qt's bridge finds the accessibility bus through org.a11y.Bus on its session bus.
QString launchAccessibilityBus(QProcess &launcher, const QTemporaryDir &runtime, const PrivateBus &session)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.remove(QStringLiteral("DISPLAY"));
    launcher.setProcessEnvironment(environment);
    launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    const QDBusConnection bus = session.connection();
    if (!launcher.waitForStarted(5000)
        || !QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }, 10000))
        return {};
    const QDBusMessage reply =
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                 QDBus::Block, 10000);
    return reply.arguments().value(0).toString();
}

class UpdateSwapLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
            GTEST_SKIP() << "at-spi2-core is not installed";
        QProcess probe;
        probe.start(QStringLiteral("unshare"),
                    {QStringLiteral("--map-root-user"), QStringLiteral("--mount"), QStringLiteral("/bin/true")});
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            GTEST_SKIP() << "no user namespaces here: the program cannot be given the test's certificate";
        ASSERT_TRUE(place.isValid() && runtime.isValid());
        ASSERT_TRUE(bus.isRunning());
        // The certificate folder the program sees: the loopback certificate under its hash name.
        certificates = place.filePath(QStringLiteral("certs"));
        QByteArray hash;
        ASSERT_TRUE(run(QStringLiteral("openssl"),
                        {QStringLiteral("x509"), QStringLiteral("-hash"), QStringLiteral("-noout"),
                         QStringLiteral("-in"), kFixtures + QStringLiteral("/feedback/loopback.crt")},
                        &hash));
        ASSERT_TRUE(QDir().mkpath(certificates));
        ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/feedback/loopback.crt"),
                                certificates + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".0")));
        // The maker's key: the release is signed with it and the program is told to trust it.
        const QString pub = place.filePath(QStringLiteral("maker.pub"));
        key = place.filePath(QStringLiteral("maker.key"));
        ASSERT_TRUE(
            run(QStringLiteral("minisign"),
                {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), pub, QStringLiteral("-s"), key}));
        publicKey = QString::fromLatin1(readAll(pub).split('\n').value(1));
        ASSERT_FALSE(publicKey.isEmpty());
        a11yAddress = launchAccessibilityBus(launcher, runtime, bus);
        ASSERT_FALSE(a11yAddress.isEmpty()) << "no accessibility bus";
    }

    void TearDown() override
    {
        // The program the swap started is no child of this test: it is ended by its place.
        if (!swapped.isEmpty()) {
            for (const qint64 pid : processesRunning(swapped))
                ::kill(pid_t(pid), SIGTERM);
        }
        // The launcher leaves its accessibility bus behind: that bus is ended by its address.
        launcher.terminate();
        launcher.waitForFinished(5000);
        for (const qint64 pid : processesNaming(runtime.path()))
            ::kill(pid_t(pid), SIGTERM);
    }

    // A newer release, as the maker publishes it: a signed archive of the build's folder.
    void publish(const QString &version)
    {
        const QString stage = place.filePath(QStringLiteral("release"));
        ASSERT_TRUE(layOutBuild(QDir(stage).filePath(QStringLiteral("Quillanthor.app")), version));
        ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("/feedback/loopback.crt"),
                                QDir(stage).filePath(QStringLiteral("Quillanthor.app/nuova-versione"))));
        const QString archive = place.filePath(QStringLiteral("Quillanthor.tar.gz"));
        ASSERT_TRUE(run(QStringLiteral("tar"),
                        {QStringLiteral("--format=pax"), QStringLiteral("-czf"), archive, QStringLiteral("-C"), stage,
                         QStringLiteral("Quillanthor.app")}));
        ASSERT_TRUE(run(QStringLiteral("minisign"),
                        {QStringLiteral("-S"), QStringLiteral("-s"), key, QStringLiteral("-m"), archive}));
        host.serve("/versione.json", QStringLiteral(R"({"version":"%1"})").arg(version).toUtf8());
        host.serve("/download/Quillanthor.dmg", readAll(archive));
        host.serve("/download/Quillanthor.dmg.minisig", readAll(archive + QStringLiteral(".minisig")));
    }

    // Starts the program at `program` in its namespace: `mounts` (source, target) bound first, and
    // the test's certificate folder over the system's.
    std::unique_ptr<RunningApplication> start(const QString &program, const QList<std::pair<QString, QString>> &mounts)
    {
        QStringList script{QStringLiteral("set -e")};
        QStringList arguments{QStringLiteral("--map-root-user"),
                              QStringLiteral("--mount"),
                              QStringLiteral("/bin/sh"),
                              QStringLiteral("-c"),
                              QString(),
                              QStringLiteral("sh"),
                              certificates,
                              QString::number(::getuid()),
                              QString::number(::getgid()),
                              program};
        script << QStringLiteral("/bin/mount --bind \"$1\" /etc/ssl/certs");
        int n = 5;
        for (const auto &[source, target] : mounts) {
            script << QStringLiteral("/bin/mount --bind \"$%1\" \"$%2\"").arg(n).arg(n + 1);
            arguments << source << target;
            n += 2;
        }
        // Back to the user's own id: the session bus knows the program by it.
        script << QStringLiteral("exec unshare --map-user=\"$2\" --map-group=\"$3\" -- \"$4\"");
        arguments[4] = script.join(QLatin1Char('\n'));

        RunningApplication::Options options;
        options.defaults.insert(QStringLiteral("updateHost"), host.host());
        options.defaults.insert(QStringLiteral("updatePublicKey"), publicKey);
        options.logRules = {QStringLiteral("quillanthor.app.updates*.debug=true"),
                            QStringLiteral("quillanthor.notch.phase.debug=true")};
        options.extraEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        options.extraEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        // The staged release lands in the program's temporary folder: this test's own.
        EXPECT_TRUE(QDir().mkpath(place.filePath(QStringLiteral("tmp"))));
        options.extraEnvironment.insert(QStringLiteral("TMPDIR"), place.filePath(QStringLiteral("tmp")));
        options.program = QStringLiteral("unshare");
        options.arguments = arguments;
        auto app = std::make_unique<RunningApplication>(options);
        EXPECT_TRUE(app->start()) << app->error().toStdString();
        return app;
    }

    // The update card the release feed brings is clicked: the settings open on the update row.
    void openTheUpdateCard(RunningApplication &app)
    {
        // After the launch greeting, the program's second card: the update's.
        ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral(
                                       "phase shown Quillanthor[\\s\\S]*phase idle[\\s\\S]*phase shown Quillanthor")),
                                   60000))
            << app.log().toStdString() << "\nrequested: " << host.requested.join(' ').toStdString();
        ASSERT_EQ(host.requested.count("/versione.json"), 1);
        const QPoint card(QGuiApplication::primaryScreen()->geometry().center().x(), 80);
        const QString failure = ScreenPointer::clickWhenTaken(
            {}, card, ScreenPointer::windowTitled({}, QByteArrayLiteral("Quillanthor notch")));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("update-settings"));
    }

    QTemporaryDir place;
    QTemporaryDir runtime;
    PrivateBus bus;
    QProcess launcher;
    QString a11yAddress;
    QString certificates;
    QString key;
    QString publicKey;
    ReleaseHost host;
    QString swapped; // the program the swap starts again
};

auto shown(const QString &role, const QString &name)
{
    return [role, name](const Node &node) {
        return (role.isEmpty() || node.role == role) && (node.name.contains(name) || node.description.contains(name))
            && OwnAccessibleTree::has(node, OwnAccessibleTree::showing);
    };
}

} // namespace

// An unpacked release in the user's own folder: "Aggiorna" downloads the signed archive, the
// program ends, its folder is replaced by the new build (the old one gone, nothing staged left)
// and the program from that folder shows its notch again.
TEST_F(UpdateSwapLaunch, AReleaseUnpackedInTheUsersFolderIsReplacedInPlaceAndStartsAgain)
{
    const QString installed = place.filePath(QStringLiteral("Programmi/Quillanthor"));
    ASSERT_TRUE(layOutBuild(installed, QStringLiteral("0.1")));
    publish(QStringLiteral("99.0"));
    const QString program = QDir(installed).filePath(QStringLiteral("quillanthor"));
    std::unique_ptr<RunningApplication> app = start(program, {});
    swapped = program;
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("panel on screen at|phase shown"))))
        << app->log().toStdString();
    openTheUpdateCard(*app);
    ASSERT_FALSE(HasFatalFailure());

    OwnAccessibleTree tree(a11yAddress, app->pid());
    ASSERT_TRUE(tree.isConnected());
    const std::optional<Node> update =
        tree.find(shown(QStringLiteral("push button"), QStringLiteral("Aggiorna")), 30000);
    ASSERT_TRUE(update) << OwnAccessibleTree::dump(tree.nodes()).toStdString();
    ASSERT_TRUE(tree.doAction(*update, QStringLiteral("Press")));

    // The program ends by itself once the release is staged, and its panel goes.
    EXPECT_EQ(app->waitForExit(60000), 0) << app->log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return drawnUnderTheNotch(RunningApplication::grabScreen()) < 10; }, 10000))
        << "the old program's card is still on screen";
    // The new build stands where the old one was, and a program runs from it: started after the
    // swap, since whatever ran the old build shows the old build's new place.
    const QString plist = QDir(installed).filePath(QStringLiteral("Contents/Info.plist"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(plist) == infoPlist(QStringLiteral("99.0")); }, 30000))
        << listing(place.path()).toStdString() << app->log().right(3000).toStdString();
    EXPECT_TRUE(QFile::exists(QDir(installed).filePath(QStringLiteral("nuova-versione"))))
        << "the new build's own file";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !processesRunning(program).isEmpty(); }, 30000))
        << "nothing started from " << program.toStdString();
    // The script removes what is left once the new program has started.
    const QString backup = place.filePath(QStringLiteral("Programmi/.Quillanthor-precedente"));
    const QDir staging(place.filePath(QStringLiteral("tmp")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !QFile::exists(backup)
                && staging.entryList({QStringLiteral("Quillanthor-staging-*")}, QDir::Dirs).isEmpty();
        },
        20000))
        << "the old build and the staged release are removed once the new build stands\n"
        << listing(place.path()).toStdString();
    EXPECT_EQ(QDir(place.filePath(QStringLiteral("Programmi")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Quillanthor")});
    // The screen, dark under the notch once the old program had gone, shows the new program
    // there: its greeting, or else its menu, which a right click on the notch opens.
    QElapsedTimer sinceClick;
    const QString notchX = QString::number(QGuiApplication::primaryScreen()->geometry().center().x());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (drawnUnderTheNotch(RunningApplication::grabScreen()) > 30)
                return true;
            if (!sinceClick.isValid() || sinceClick.elapsed() > 8000) {
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("mousemove"), notchX, QStringLiteral("16"), QStringLiteral("click"),
                                   QStringLiteral("3")});
                sinceClick.start();
            }
            return false;
        },
        50000))
        << drawnUnderTheNotch(RunningApplication::grabScreen()) << " pixels drawn under the notch; the new program "
        << (processesRunning(program).isEmpty() ? "has gone" : "runs");
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("update-restarted"));
    EXPECT_EQ(host.requested.count("/download/Quillanthor.dmg.minisig"), 1);
}

// The same program where the package manager put it (under /usr): the settings say the package
// manager updates it and offer the release page, never a swap.
TEST_F(UpdateSwapLaunch, AProgramUnderTheSystemFoldersSaysThePackageManagerUpdatesIt)
{
    const QString copy = place.filePath(QStringLiteral("pacchetto"));
    ASSERT_TRUE(layOutBuild(copy, QStringLiteral("0.1")));
    publish(QStringLiteral("99.0"));
    // Bound over a folder of /usr that every Debian system has.
    const QString systemFolder = QStringLiteral("/usr/share/doc");
    std::unique_ptr<RunningApplication> app =
        start(systemFolder + QStringLiteral("/quillanthor"), {{copy, systemFolder}});
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("panel on screen at|phase shown"))))
        << app->log().toStdString();
    openTheUpdateCard(*app);
    ASSERT_FALSE(HasFatalFailure());

    OwnAccessibleTree tree(a11yAddress, app->pid());
    ASSERT_TRUE(tree.isConnected());
    const std::optional<Node> text =
        tree.find(shown({}, QStringLiteral("La aggiorna il gestore dei pacchetti del sistema")), 30000);
    const QList<Node> nodes = tree.nodes();
    ASSERT_TRUE(text) << OwnAccessibleTree::dump(nodes).toStdString();
    EXPECT_TRUE(
        std::any_of(nodes.begin(), nodes.end(), shown(QStringLiteral("push button"), QStringLiteral("Apri la pagina"))))
        << OwnAccessibleTree::dump(nodes).toStdString();
    EXPECT_FALSE(std::any_of(nodes.begin(), nodes.end(), shown({}, QStringLiteral("Applicazioni"))));
    EXPECT_FALSE(std::any_of(nodes.begin(), nodes.end(),
                             [](const Node &node) { return node.name == QStringLiteral("Aggiorna"); }));
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("update-package-managed"));
    EXPECT_EQ(host.requested.count("/download/Quillanthor.dmg"), 0);
    EXPECT_EQ(app->terminate(), 0);
}
