/*
 * Tests the update install path and its parts. UpdateInstallerTest drives UpdateInstaller against
 * a loopback server with a fixture signing key. install downloads the archive and its .minisig,
 * verifies the signature, unpacks into a staging folder under the redirected TMPDIR, and checks
 * the bundle's version. After restartPause it hands the staged bundle to a BuildSwapper and calls
 * terminate. Failure cases check the message and that no staging folder is left behind. One case
 * runs FolderBuildSwapper's real script against a child process. Other suites check
 * FolderBuildSwapper's arguments, UpdateArchive's unpacking and link rules, and UpdateSignature's
 * strict parsing.
 */
#include "App/FolderBuildSwapper.h"
#include "App/Greeting.h"
#include "App/ShellCards.h"
#include "App/UpdateArchive.h"
#include "App/UpdateInstaller.h"
#include "App/UpdateSignature.h"
#include "ReleaseFixtures.h"
#include "UpdateServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>

using ReleaseFixtures::Entry;

namespace {

class UpdateInstallerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        skipGoodbye = false;
        // Downloads stage under this test's own temporary folder.
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tempDir.path().toUtf8());
        ASSERT_TRUE(keys.isValid());
        maker = ReleaseFixtures::makeKeyPair(keys.path(), QStringLiteral("maker"));
        // Only archives signed by maker verify; the stranger key made in one case is not trusted.
        defaults->set(UpdateSignature::publicKeySetting, maker.publicKeyLine);
        installed = tempDir.filePath(QStringLiteral("build"));
        QDir().mkpath(installed);
    }
    void TearDown() override
    {
        qputenv("TMPDIR", m_oldTemp);
        skipGoodbye = false;
        VirtualTimeTest::TearDown();
    }

    // With the default null swapper, only cases that never reach a swap may use the installer.
    std::unique_ptr<UpdateInstaller> makeInstaller(std::unique_ptr<BuildSwapper> swapper = nullptr)
    {
        auto installer = std::make_unique<UpdateInstaller>(UpdateEndpoints{server.host(), server.trusted()},
                                                           std::move(swapper), defaults.get(), scheduler.get());
        // Running version 1.0: 9.9.9 is newer and 1.0.0 is not.
        installer->setRunningVersion(QStringLiteral("1.0"));
        installer->setInstallLocation(installed);
        installer->terminate = [this] { ++terminations; };
        installer->openUrl = [this](const QUrl &url) { opened << url; };
        return installer;
    }

    // Serves `archive` at the default address with `signature` beside it (none: 404).
    void serveRelease(const QByteArray &archive, const std::optional<QByteArray> &signature)
    {
        // Without a signature, nothing is served for the .minisig here, so an earlier response at
        // that path would remain; the signature cases first reset it to 404.
        server.serve("/download/Quillanthor.dmg", 200, archive);
        if (signature)
            server.serve("/download/Quillanthor.dmg.minisig", 200, *signature);
    }
    QByteArray signedBy(const QByteArray &data, const ReleaseFixtures::KeyPair &key)
    {
        return ReleaseFixtures::sign(data, key, keys.path());
    }

    // The transfers run in real time: waits until the installer stops downloading and verifying.
    static bool settle(UpdateInstaller &installer)
    {
        // Waits while the phase is downloading or verifying, with up to 20 s for each change;
        // false means the installer hung.
        QSignalSpy changed(&installer, &UpdateInstaller::phaseChanged);
        while (installer.phase() == UpdateInstaller::Phase::downloading
               || installer.phase() == UpdateInstaller::Phase::verifying) {
            if (!changed.wait(20000))
                return false;
        }
        return true;
    }

    QStringList stagingFolders() const
    {
        // Staging folders are found by name pattern among the directories of the test's temporary
        // folder, which is TMPDIR.
        return QDir(tempDir.path()).entryList({QStringLiteral("Quillanthor-staging-*")}, QDir::Dirs);
    }

    QTemporaryDir keys;
    ReleaseFixtures::KeyPair maker;
    UpdateServer server;
    QString installed;
    int terminations = 0;
    QList<QUrl> opened;

private:
    QByteArray m_oldTemp;
};

TEST_F(UpdateInstallerTest, ASignedNewerReleaseDownloadsVerifiesAndRestartsThroughTheSwapper)
{
    // A 1.5 MiB archive makes the download report progress in several steps.
    const QByteArray archive = ReleaseFixtures::release(QStringLiteral("9.9.9"), 1536 * 1024);
    serveRelease(archive, signedBy(archive, maker));
    auto swapper = std::make_unique<RecordingBuildSwapper>();
    RecordingBuildSwapper *swaps = swapper.get();
    auto installer = makeInstaller(std::move(swapper));
    QList<double> fractions;
    QStringList phases;
    // Records each new phase name and every fraction seen while downloading. Once a fraction
    // strictly between 0 and 1 is seen, the held half of the archive is released, so the run
    // proves a partial fraction was reported.
    QObject::connect(installer.get(), &UpdateInstaller::phaseChanged, installer.get(), [&] {
        if (phases.isEmpty() || phases.last() != installer->phaseName())
            phases << installer->phaseName();
        if (installer->phase() == UpdateInstaller::Phase::downloading) {
            fractions << installer->fraction();
            // Half the archive is out: the rest follows once that progress was seen.
            if (installer->fraction() > 0 && installer->fraction() < 1)
                server.releaseHeld();
        }
    });
    // The server stops after half the bytes until releaseHeld, so without the handler above the
    // download would stall.
    server.holdAfter("/download/Quillanthor.dmg", archive.size() / 2);

    installer->install(UpdateRelease{QStringLiteral("9.9.9")});
    // The download count of 1 below shows this second call started nothing.
    installer->install(UpdateRelease{QStringLiteral("9.9.9")}); // ignored while downloading
    ASSERT_TRUE(settle(*installer)) << installer->message().toStdString() << " after " << fractions.size()
                                    << " fractions, the last " << (fractions.isEmpty() ? -1 : fractions.last());
    EXPECT_EQ(phases, (QStringList{"downloading", "verifying", "restarting"}));
    // At least three fractions are needed: 0, a partial value and 1, in nondecreasing order.
    ASSERT_GE(fractions.size(), 3);
    EXPECT_EQ(fractions.first(), 0);
    EXPECT_EQ(fractions.last(), 1);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_EQ(server.count("/download/Quillanthor.dmg"), 1);
    // The installed version is stored under justUpdatedKey before the restart.
    EXPECT_EQ(defaults->string(justUpdatedKey), QStringLiteral("9.9.9"));

    EXPECT_TRUE(swaps->swaps.isEmpty()) << "the swap waits 0.6 s";
    // The swap waits for restartPause of virtual time.
    scheduler->advance(UpdateInstaller::restartPause);
    ASSERT_EQ(swaps->swaps.size(), 1);
    // The recorded swap holds the install location at index 0, the staged bundle at 1 and its
    // parent staging folder at 3; index 2 is not checked here.
    const QStringList &swap = swaps->swaps.first();
    EXPECT_EQ(swap[0], installed);
    EXPECT_TRUE(swap[1].endsWith(QStringLiteral("/Quillanthor.app")));
    EXPECT_EQ(UpdateInstaller::bundleShortVersion(swap[1]), QStringLiteral("9.9.9"));
    EXPECT_EQ(swap[3], QFileInfo(swap[1]).absolutePath());
    // Used to be made readable by every local user, in the shared temporary folder.
    EXPECT_EQ(QFileInfo(swap[3]).permissions() & 0x7077, // owner, group, others
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(skipGoodbye);
    EXPECT_EQ(terminations, 1);
}

TEST_F(UpdateInstallerTest, AMissingForeignOrAlteredSignatureStopsBeforeAnythingIsUnpacked)
{
    const QByteArray archive = ReleaseFixtures::release(QStringLiteral("9.9.9"));
    const ReleaseFixtures::KeyPair stranger = ReleaseFixtures::makeKeyPair(keys.path(), QStringLiteral("stranger"));
    QByteArray altered = archive;
    // Flips the lowest bit of the middle byte, so the archive differs from what was signed by
    // exactly one bit.
    altered[altered.size() / 2] = char(altered[altered.size() / 2] ^ 0x01);
    const QByteArray good = signedBy(archive, maker);
    QByteArray swappedComment = good;
    // The test expects a changed trusted comment to fail verification just as a changed archive
    // does.
    swappedComment.replace("trusted comment: ", "trusted comment: x");
    struct Case
    {
        const char *name;
        QByteArray served;
        std::optional<QByteArray> signature;
    };
    const Case cases[] = {{"missing", archive, std::nullopt},
                          {"foreign", archive, signedBy(archive, stranger)},
                          {"one byte changed", altered, good},
                          {"trusted comment changed", archive, swappedComment},
                          {"garbage", archive, QByteArray("untrusted comment: x\nnot base64\n")}};
    for (const Case &c : cases) {
        // The signature path is reset to 404 on each round, so the missing case cannot pick up a
        // signature an earlier case served.
        server.serve("/download/Quillanthor.dmg.minisig", 404, {});
        serveRelease(c.served, c.signature);
        auto installer = makeInstaller(std::make_unique<RecordingBuildSwapper>());
        installer->install(UpdateRelease{QStringLiteral("9.9.9")});
        ASSERT_TRUE(settle(*installer)) << c.name;
        EXPECT_EQ(installer->phase(), UpdateInstaller::Phase::failed) << c.name;
        EXPECT_EQ(installer->message(), QStringLiteral("L'aggiornamento non ha la nostra firma: non lo installo."))
            << c.name;
        // Every rejection happens before unpacking: no staging folder exists and no version is
        // stored as just updated.
        EXPECT_TRUE(stagingFolders().isEmpty()) << c.name << ": nothing is unpacked";
        EXPECT_FALSE(defaults->contains(justUpdatedKey)) << c.name;
    }
}

TEST_F(UpdateInstallerTest, AReleaseThatIsNotNewerFailsAndLeavesNoStaging)
{
    // 1.0.0 equals the running 1.0, so the signature passes but the version check refuses the
    // bundle and removes its staging.
    const QByteArray archive = ReleaseFixtures::release(QStringLiteral("1.0.0"));
    serveRelease(archive, signedBy(archive, maker));
    auto installer = makeInstaller(std::make_unique<RecordingBuildSwapper>());
    installer->install(UpdateRelease{QStringLiteral("1.0.0")});
    ASSERT_TRUE(settle(*installer));
    EXPECT_EQ(installer->message(), QStringLiteral("Il file scaricato non è più nuovo della versione che hai."));
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(UpdateInstallerTest, AnArchiveReachingOutsideItsFolderIsABadPackageAndWritesNothingOutside)
{
    const QByteArray archive = ReleaseFixtures::tar(
        {{QStringLiteral("Quillanthor.app/Contents/Info.plist"), ReleaseFixtures::infoPlist(QStringLiteral("9.9.9"))},
         {QStringLiteral("../x"), QByteArray("escaped")}});
    serveRelease(archive, signedBy(archive, maker));
    auto installer = makeInstaller(std::make_unique<RecordingBuildSwapper>());
    installer->install(UpdateRelease{QStringLiteral("9.9.9")});
    ASSERT_TRUE(settle(*installer));
    EXPECT_EQ(installer->message(), QStringLiteral("Il file scaricato non è valido. Riprova tra poco."));
    // The staging folder sits directly in tempDir, so ../x would have landed at tempDir/x.
    EXPECT_FALSE(QFile::exists(tempDir.filePath(QStringLiteral("x"))));
    EXPECT_TRUE(stagingFolders().isEmpty());

    // Signed, but without the application inside.
    const QByteArray empty = ReleaseFixtures::tar({{QStringLiteral("README"), QByteArray("hi")}});
    // The same installer is used again after its failure; a signed archive with no app bundle
    // gives the same bad-package message.
    serveRelease(empty, signedBy(empty, maker));
    installer->install(UpdateRelease{QStringLiteral("9.9.9")});
    ASSERT_TRUE(settle(*installer));
    EXPECT_EQ(installer->message(), QStringLiteral("Il file scaricato non è valido. Riprova tra poco."));
    EXPECT_TRUE(stagingFolders().isEmpty());
}

TEST_F(UpdateInstallerTest, ABuildThatCannotBeSwappedSendsTheUserToTheReleasePageBeforeDownloading)
{
    const QByteArray archive = ReleaseFixtures::release(QStringLiteral("9.9.9"));
    serveRelease(archive, signedBy(archive, maker));
    // A build the package manager owns: no swap, although its folder is writable.
    auto installer = makeInstaller(std::make_unique<UnavailableBuildSwapper>());
    EXPECT_FALSE(installer->canUpdateInPlace());
    EXPECT_TRUE(installer->packageManaged());
    // For a package-managed build, install opens the release's url and stays idle without
    // downloading.
    installer->install(UpdateRelease{QStringLiteral("9.9.9"), QUrl(QStringLiteral("https://quillanthor.app/9.9.9"))});
    EXPECT_EQ(installer->phase(), UpdateInstaller::Phase::idle);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://quillanthor.app/9.9.9"))});
    EXPECT_EQ(server.count("/download/Quillanthor.dmg"), 0) << "nothing is downloaded";
    EXPECT_TRUE(stagingFolders().isEmpty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(UpdateInstallerTest, DownloadFailuresAndNoPlaceToInstall)
{
    auto installer = makeInstaller(std::make_unique<RecordingBuildSwapper>());
    // Nothing is served yet, so the download gets a 404.
    installer->install(UpdateRelease{QStringLiteral("9.9.9")}); // nothing served: 404
    ASSERT_TRUE(settle(*installer));
    EXPECT_EQ(installer->message(), QStringLiteral("Download non riuscito: sei connesso a internet?"));

    // From failed, install starts downloading again; the stalled transfer fails only after
    // transferTimeout of virtual time.
    server.stall("/download/Quillanthor.dmg");
    installer->install(UpdateRelease{QStringLiteral("9.9.9")});
    EXPECT_EQ(installer->phase(), UpdateInstaller::Phase::downloading) << "a failed install may start again";
    scheduler->advance(UpdateInstaller::transferTimeout);
    ASSERT_TRUE(settle(*installer));
    EXPECT_EQ(installer->message(), QStringLiteral("Download non riuscito: sei connesso a internet?"));

    auto nowhere = makeInstaller();
    // With no install location, a release without a url opens the server's /scarica and one with a
    // url opens that url; both leave the phase idle.
    nowhere->setInstallLocation(std::nullopt);
    EXPECT_FALSE(nowhere->canUpdateInPlace());
    UpdateRelease release{QStringLiteral("9.9.9")};
    nowhere->install(release);
    release.url = QUrl(QStringLiteral("https://quillanthor.app/9.9.9"));
    nowhere->install(release);
    EXPECT_EQ(nowhere->phase(), UpdateInstaller::Phase::idle);
    EXPECT_EQ(opened, (QList<QUrl>{server.url("/scarica"), QUrl(QStringLiteral("https://quillanthor.app/9.9.9"))}));
}

// The real swap of a build in a folder of its own, with a child process standing for the running
// build: nothing moves while it lives; once it ends the new build stands in the folder, the old
// one and the staging folder are gone and the new executable was started.
class StandInProcessSwapper final : public BuildSwapper
{
public:
    // The swap passes the child's pid in place of the one the installer supplies, so the real
    // script waits for the child instead of the test process.
    StandInProcessSwapper(const QString &executable, qint64 pid) : m_swapper(executable), m_pid(pid) {}
    bool swap(const QString &installLocation, const QString &stagedBundle, qint64,
              const QString &stagingFolder) override
    {
        return m_swapper.swap(installLocation, stagedBundle, m_pid, stagingFolder);
    }
    bool canSwap() const override { return m_swapper.canSwap(); }

private:
    FolderBuildSwapper m_swapper;
    qint64 m_pid;
};

// Waits for `done` on every change of `folder`'s entries (the swap script runs in real time).
bool waitForFolder(const QString &folder, const std::function<bool()> &done)
{
    // The done check runs after each directory change or at least every 500 ms, for 20 s in all;
    // false means done never held.
    QFileSystemWatcher watcher({folder});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        const qint64 left = 20000 - elapsed.elapsed();
        if (left <= 0)
            return false;
        changed.wait(int(std::min<qint64>(left, 500)));
    }
    return true;
}

TEST_F(UpdateInstallerTest, ABuildInItsOwnFolderIsSwappedOnceItEndsAndTheNewOneIsStarted)
{
    // The new executable is a script that writes its own path ($0) to a .part file and then
    // renames it, so the marker appears only when complete and shows where the new build was
    // started from.
    const QString started = tempDir.filePath(QStringLiteral("started"));
    const QByteArray newExecutable = QStringLiteral("#!/bin/sh\necho \"$0\" > '%1.part' && mv '%1.part' '%1'\n")
                                         .arg(started)
                                         .toUtf8();
    const QByteArray archive = ReleaseFixtures::release(QStringLiteral("9.9.9"), QStringLiteral("quillanthor"), newExecutable);
    serveRelease(archive, signedBy(archive, maker));
    // The old build gets an executable that exits with 1 and a file only it has, so the test can
    // tell afterwards that the whole folder was replaced.
    QFile old(QDir(installed).filePath(QStringLiteral("quillanthor")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("#!/bin/sh\nexit 1\n");
    old.close();
    old.setPermissions(old.permissions() | QFile::ExeOwner);
    QFile(QDir(installed).filePath(QStringLiteral("old-only"))).open(QIODevice::WriteOnly);

    // cat stands for the running build, and the swap must wait for it to end.
    QProcess running; // ends when its input closes
    running.start(QStringLiteral("/bin/cat"), {});
    ASSERT_TRUE(running.waitForStarted());
    auto installer = makeInstaller(
        std::make_unique<StandInProcessSwapper>(QDir(installed).filePath(QStringLiteral("quillanthor")), running.processId()));
    // The install folder is inside tempDir, not a package manager's path, so the swapper allows a
    // swap.
    ASSERT_TRUE(installer->canUpdateInPlace());
    EXPECT_FALSE(installer->packageManaged());
    installer->install(UpdateRelease{QStringLiteral("9.9.9")});
    ASSERT_TRUE(settle(*installer)) << installer->message().toStdString();
    ASSERT_EQ(installer->phase(), UpdateInstaller::Phase::restarting) << installer->message().toStdString();
    scheduler->advance(UpdateInstaller::restartPause);
    EXPECT_EQ(terminations, 1) << "the restart was asked";
    EXPECT_TRUE(skipGoodbye);
    // While the child runs, the staging folder and the old build's file both remain.
    ASSERT_EQ(stagingFolders().size(), 1);
    EXPECT_TRUE(QFile::exists(QDir(installed).filePath(QStringLiteral("old-only")))) << "untouched while it runs";

    // Closing cat's input ends it, which lets the script swap the folders, start the new build and
    // remove the staging folder.
    running.closeWriteChannel();
    ASSERT_TRUE(running.waitForFinished(20000));
    ASSERT_TRUE(waitForFolder(tempDir.path(), [&] { return QFile::exists(started) && stagingFolders().isEmpty(); }))
        << "the new build was not started";
    QFile marker(started);
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    // The new build was started from its final place in the install folder, not from staging.
    EXPECT_EQ(marker.readAll().trimmed(), QDir(installed).filePath(QStringLiteral("quillanthor")).toUtf8());
    EXPECT_EQ(UpdateInstaller::bundleShortVersion(installed), QStringLiteral("9.9.9"));
    EXPECT_FALSE(QFile::exists(QDir(installed).filePath(QStringLiteral("old-only"))));
    // The old build's backup is removed after the swap.
    EXPECT_FALSE(QFile::exists(FolderBuildSwapper::backupPath(installed))) << "the old build is removed";
}

TEST(FolderBuildSwapperTest, APackageManagersFolderCannotBeSwappedAndAStagedBuildWithoutTheExecutableIsRefused)
{
    struct Case
    {
        const char *executable;
        bool swappable;
    };
    // Executables under /usr/bin, /usr/local/bin, /snap or /app cannot be swapped. /usrx is
    // allowed, so a bare text prefix of /usr does not count as a match.
    const Case cases[] = {
        {"/usr/bin/quillanthor", false},         {"/usr/local/bin/quillanthor", false},
        {"/snap/quillanthor/12/bin/quillanthor", false}, {"/app/bin/quillanthor", false},
        {"/home/ada/Quillanthor/quillanthor", true},     {"/opt/Quillanthor/quillanthor", true},
        {"/usrx/quillanthor", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FolderBuildSwapper(QString::fromLatin1(c.executable)).canSwap(), c.swappable) << c.executable;

    QTemporaryDir root;
    const QString staged = root.filePath(QStringLiteral("staging/Quillanthor.app"));
    QDir().mkpath(staged);
    FolderBuildSwapper swapper(root.filePath(QStringLiteral("build/quillanthor")));
    QStringList started;
    // The process launch is replaced to record the program and its arguments instead of running
    // them.
    swapper.startDetached = [&](const QString &program, const QStringList &arguments) {
        started << program << arguments;
        return true;
    };
    // The staged bundle has no executable yet, so the swap is refused and nothing is started.
    EXPECT_FALSE(swapper.swap(root.filePath(QStringLiteral("build")), staged, 1, root.filePath(QStringLiteral("staging"))));
    EXPECT_TRUE(started.isEmpty()) << "a staged build without its executable would leave nothing to start";

    QFile executable(QDir(staged).filePath(QStringLiteral("quillanthor")));
    ASSERT_TRUE(executable.open(QIODevice::WriteOnly));
    executable.close();
    executable.setPermissions(executable.permissions() | QFile::ExeOwner);
    // A hostile folder name reaches the script as an argument, never as script text.
    const QString odd = root.filePath(QStringLiteral("b\"; rm -rf ~; \"uild"));
    EXPECT_TRUE(swapper.swap(odd, staged, 42, root.filePath(QStringLiteral("staging"))));
    // Ten items: the program and nine arguments. Item 0 is /bin/sh, item 2 the script text, and
    // items 4 to 9 are the staged bundle, location, backup, pid, staging folder and new
    // executable; items 1 and 3 are not checked.
    ASSERT_EQ(started.size(), 10);
    EXPECT_EQ(started[0], QStringLiteral("/bin/sh"));
    EXPECT_EQ(started[2], FolderBuildSwapper::swapScript());
    EXPECT_EQ(started.mid(4), (QStringList{staged, odd, FolderBuildSwapper::backupPath(odd), "42",
                                           root.filePath(QStringLiteral("staging")), odd + "/quillanthor"}));
    // The backup is a dot-prefixed sibling of the install folder with -precedente appended.
    EXPECT_EQ(FolderBuildSwapper::backupPath(odd), root.filePath(QStringLiteral(".b\"; rm -rf ~; \"uild-precedente")));
}

class UpdateArchiveTest : public ::testing::Test
{
protected:
    QTemporaryDir root;
    // The staging folder is one level below root, so root/x is exactly where an entry that climbs
    // out would land.
    QString folder() const { return root.filePath(QStringLiteral("staging")); }
};

TEST_F(UpdateArchiveTest, UnsafeEntriesMakeABadPackageAndNothingLandsOutside)
{
    struct Case
    {
        const char *name;
        QList<Entry> entries;
    };
    const Case cases[] = {
        {"parent piece", {{QStringLiteral("a/../../x"), "x"}}},
        {"absolute path", {{root.filePath(QStringLiteral("x")), "x"}}},
        {"link out", {{QStringLiteral("a/link"), {}, Entry::Type::symlink, QStringLiteral("../../x")}}},
        {"absolute link", {{QStringLiteral("link"), {}, Entry::Type::symlink, QStringLiteral("/etc/passwd")}}},
        {"write through a link",
         {{QStringLiteral("dir"), {}, Entry::Type::symlink, QStringLiteral(".")},
          {QStringLiteral("dir/x"), "x"}}},
        {"hard link", {{QStringLiteral("a"), "a"}, {QStringLiteral("b"), {}, Entry::Type::hardlink, QStringLiteral("a")}}},
        {"device", {{QStringLiteral("null"), {}, Entry::Type::device}}},
        {"parent folder", {{QStringLiteral(".."), {}, Entry::Type::folder}}},
        // Used to unpack: each target read as text stays inside, but x leads to the root, so y
        // and z climb out of it.
        {"link chain",
         {{QStringLiteral("a/b/x"), {}, Entry::Type::symlink, QStringLiteral("../..")},
          {QStringLiteral("a/b/y"), {}, Entry::Type::symlink, QStringLiteral("x/..")},
          {QStringLiteral("a/b/z"), {}, Entry::Type::symlink, QStringLiteral("y/..")}}},
    };
    // Each case starts from an empty staging folder; it must be refused as a whole and leave
    // nothing at root/x.
    for (const Case &c : cases) {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        EXPECT_EQ(UpdateArchive::unpack(ReleaseFixtures::tar(c.entries), folder()), UpdateArchive::Result::badPackage)
            << c.name;
        EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("x")))) << c.name;
    }
    // Bytes that are not an archive at all are also a bad package.
    EXPECT_EQ(UpdateArchive::unpack(QByteArray("no archive at all"), folder()), UpdateArchive::Result::badPackage);
}

TEST_F(UpdateArchiveTest, ALinkInsideTheReleaseAndNestedFoldersUnpack)
{
    QDir().mkpath(folder());
    // A "./" folder entry, "./" name prefixes and a link to a sibling folder are all accepted.
    const QByteArray archive = ReleaseFixtures::tar(
        {{QStringLiteral("./"), {}, Entry::Type::folder},
         {QStringLiteral("./Quillanthor.app/Contents/Info.plist"), ReleaseFixtures::infoPlist(QStringLiteral("2.0"))},
         {QStringLiteral("Quillanthor.app/Current"), {}, Entry::Type::symlink, QStringLiteral("Contents")}});
    ASSERT_EQ(UpdateArchive::unpack(archive, folder()), UpdateArchive::Result::unpacked);
    EXPECT_EQ(UpdateInstaller::bundleShortVersion(QDir(folder()).filePath(QStringLiteral("Quillanthor.app"))),
              QStringLiteral("2.0"));
    EXPECT_TRUE(QFileInfo(QDir(folder()).filePath(QStringLiteral("Quillanthor.app/Current"))).isSymLink());
}

TEST_F(UpdateArchiveTest, RelativeLinksOfARealBundleUnpackAndPointInside)
{
    QDir().mkpath(folder());
    // bin/libquill.so points through ../lib/./libquill.so to libquill.so.1, so reading it yields
    // that file's "elf" content.
    const QByteArray archive = ReleaseFixtures::tar(
        {{QStringLiteral("Quillanthor.app/lib/libquill.so.1"), "elf"},
         {QStringLiteral("Quillanthor.app/lib/libquill.so"), {}, Entry::Type::symlink, QStringLiteral("libquill.so.1")},
         {QStringLiteral("Quillanthor.app/bin/libquill.so"), {}, Entry::Type::symlink,
          QStringLiteral("../lib/./libquill.so")}});
    ASSERT_EQ(UpdateArchive::unpack(archive, folder()), UpdateArchive::Result::unpacked);
    QFile linked(QDir(folder()).filePath(QStringLiteral("Quillanthor.app/bin/libquill.so")));
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    EXPECT_EQ(linked.readAll(), "elf");
}

struct LinkCase
{
    const char *name;
    const char *entry;
    const char *target;
    bool contained;
};

class UpdateArchiveLinks : public ::testing::TestWithParam<LinkCase>
{};

TEST_P(UpdateArchiveLinks, StayInsideOrAreRefused)
{
    const LinkCase &c = GetParam();
    // The target is read relative to the entry's own folder, and the result must stay within the
    // unpacked root.
    EXPECT_EQ(UpdateArchive::isContainedLink(QString::fromUtf8(c.entry), QString::fromUtf8(c.target)), c.contained);
}

// Reaching the root itself is allowed (a/b/x to ../..), but going above it is not (x to ..). Any
// .. after a name is refused even when the result would stay inside, because that name could
// itself be a link. Empty and backslash targets, absolute targets and entries outside the root are
// all refused.
INSTANTIATE_TEST_SUITE_P(
    Links, UpdateArchiveLinks,
    ::testing::Values(LinkCase{"Sibling", "a/lib.so", "lib.so.1", true},
                      LinkCase{"DownIntoAFolder", "a/Current", "Versions/A", true},
                      LinkCase{"UpThenDown", "a/bin/lib", "../lib/x", true},
                      LinkCase{"UpToTheRoot", "a/b/x", "../..", true},
                      LinkCase{"DotPieces", "a/b/x", "./.././c", true},
                      LinkCase{"AboveTheRoot", "a/x", "../../x", false},
                      LinkCase{"AtTheRootUp", "x", "..", false},
                      LinkCase{"ClimbAfterAName", "a/b/y", "x/..", false},
                      LinkCase{"ClimbAfterANameStillInside", "a/b/c/y", "x/../z", false},
                      LinkCase{"Absolute", "a/x", "/etc/passwd", false},
                      LinkCase{"Empty", "a/x", "", false},
                      LinkCase{"Backslash", "a/x", "..\\..", false},
                      LinkCase{"EntryOutside", "../x", "y", false}),
    [](const ::testing::TestParamInfo<LinkCase> &info) { return std::string(info.param.name); });

TEST(UpdateSignatureTest, PublicKeysAndSignatureFilesAreReadStrictly)
{
    // The built-in key parses, while a truncated key and text that is not base64 are refused.
    EXPECT_TRUE(UpdateSignature::parsePublicKey(UpdateSignature::defaultPublicKey()));
    EXPECT_FALSE(UpdateSignature::parsePublicKey(QStringLiteral("RWQ")));
    EXPECT_FALSE(UpdateSignature::parsePublicKey(QStringLiteral("not base64 at all!")));
    EXPECT_FALSE(UpdateSignature::parseSignature(""));
    // The signature file has the right line structure but its base64 parts are far too short, so
    // it is refused; one byte over maxSignatureBytes is refused before any parsing.
    EXPECT_FALSE(UpdateSignature::parseSignature("untrusted comment: a\nRUQ=\ntrusted comment: b\nAA==\n"));
    EXPECT_FALSE(UpdateSignature::parseSignature(QByteArray(UpdateSignature::maxSignatureBytes + 1, 'a')));
}

} // namespace
