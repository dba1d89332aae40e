/*
 * Tests the settings updates group end to end: the fixture builds a real UpdateChecker and
 * UpdateInstaller against a loopback UpdateServer, puts a RecordingBuildSwapper where the real
 * swap would be, and wraps both in ShellSettingsUpdates. Each test presses the group's controls
 * (checkNow, pressInstall, setAutoCheck) and then reads its texts, phase names and the server's
 * request counts. The HTTP transfers run in real time, so settle() waits on the changed signal.
 * The restart pause runs on the virtual scheduler and must be advanced by hand. A changed handler
 * builds the path of install phases so a test can compare the whole sequence.
 */
#include "App/Greeting.h"
#include "App/ShellSettingsUpdates.h"
#include "Settings/PermissionProbes.h"
#include "Settings/SettingsNavigation.h"
#include "App/UpdateChecker.h"
#include "App/UpdateInstaller.h"
#include "App/UpdateSignature.h"
#include "ReleaseFixtures.h"
#include "UpdateServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>

namespace {

// The settings' updates group over the real checker and installer, a loopback release server
// and a recording swapper: what the group's buttons start and what its texts then say.
class SettingsUpdatesRoadTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first so tempDir, defaults and scheduler exist before anything below
        // uses them.
        VirtualTimeTest::SetUp();
        // A restart sets this shared flag (see the installer tests), so each test starts from
        // false.
        skipGoodbye = false;
        m_oldTemp = qgetenv("TMPDIR");
        // Staging folders are created under TMPDIR, so they land inside this test's own temporary
        // folder; the old value is kept for TearDown.
        qputenv("TMPDIR", tempDir.path().toUtf8());
        ASSERT_TRUE(keys.isValid());
        // The maker key pair lives under keys, and its public line becomes the key UpdateSignature
        // checks against, so only archives signed by maker verify.
        maker = ReleaseFixtures::makeKeyPair(keys.path(), QStringLiteral("maker"));
        defaults->set(UpdateSignature::publicKeySetting, maker.publicKeyLine);
        // A writable folder stands as the install location, so the installer can replace the build
        // in place and moveHint stays empty.
        installed = tempDir.filePath(QStringLiteral("build"));
        QDir().mkpath(installed);

        // Checker and installer share one host and trust setting, so the feed and the download
        // come from the same loopback server.
        const UpdateEndpoints endpoints{server.host(), server.trusted()};
        checker = std::make_unique<UpdateChecker>(endpoints, defaults.get(), scheduler.get());
        // 1.9 is below the served 9.9.9, so a successful check ends in an offer.
        checker->setRunningVersion(QStringLiteral("1.9"));
        // Opened URLs are recorded instead of opened, so tests can assert on them.
        checker->openUrl = [this](const QUrl &url) { opened << url; };
        auto swapper = std::make_unique<RecordingBuildSwapper>();
        // The raw pointer is taken before ownership moves into the installer and stays valid only
        // while the installer lives.
        swaps = swapper.get();
        installer = std::make_unique<UpdateInstaller>(endpoints, std::move(swapper), defaults.get(), scheduler.get());
        installer->setRunningVersion(QStringLiteral("1.9"));
        installer->setInstallLocation(installed);
        // Termination is counted rather than performed, so the test process survives the restart
        // step.
        installer->terminate = [this] { ++terminations; };
        installer->openUrl = [this](const QUrl &url) { opened << url; };
        updates = std::make_unique<ShellSettingsUpdates>(*checker, *installer, scheduler.get());
        // A name is appended only when it differs from the last one, so repeated changed signals
        // in one phase count once; for example, idle, idle, downloading gives idle, downloading.
        QObject::connect(updates.get(), &SettingsUpdates::changed, updates.get(), [this] {
            if (phases.isEmpty() || phases.last() != updates->installPhaseName())
                phases << updates->installPhaseName();
        });
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of construction, because updates holds references to
        // the checker and the installer.
        updates.reset();
        installer.reset();
        checker.reset();
        qputenv("TMPDIR", m_oldTemp);
        skipGoodbye = false;
        VirtualTimeTest::TearDown();
    }

    void serveRelease(bool withSignature)
    {
        // The release archive is always served; its signature is served only on request, so an
        // unsigned run gets a 404 for the .minisig and fails verification.
        const QByteArray archive = ReleaseFixtures::release(QStringLiteral("9.9.9"));
        server.serve("/download/Quillanthor.dmg", 200, archive);
        if (withSignature)
            server.serve("/download/Quillanthor.dmg.minisig", 200, ReleaseFixtures::sign(archive, maker, keys.path()));
    }

    // The transfers run in real time: waits until neither the check nor the install is under way.
    bool settle()
    {
        // The loop runs while a check, download or verification is under way. Each wait allows 20
        // s for the next change and returns false on a timeout, so a hang fails the ASSERT instead
        // of blocking the suite.
        QSignalSpy changed(updates.get(), &SettingsUpdates::changed);
        while (updates->checkStateName() == QLatin1String("checking")
               || updates->installPhaseName() == QLatin1String("downloading")
               || updates->installPhaseName() == QLatin1String("verifying")) {
            if (!changed.wait(20000))
                return false;
        }
        return true;
    }

    QTemporaryDir keys;
    ReleaseFixtures::KeyPair maker;
    UpdateServer server;
    QString installed;
    std::unique_ptr<UpdateChecker> checker;
    std::unique_ptr<UpdateInstaller> installer;
    std::unique_ptr<ShellSettingsUpdates> updates;
    RecordingBuildSwapper *swaps = nullptr;
    int terminations = 0;
    QList<QUrl> opened;
    QStringList phases;

private:
    QByteArray m_oldTemp;
};

TEST_F(SettingsUpdatesRoadTest, CheckNowOffersTheReleaseAndAggiornaInstallsItThroughTheSwapper)
{
    // The second highlight is whitespace only and must be dropped from highlights().
    server.serve("/versione.json", 200, R"({"version":"9.9.9","novita":["Schede più veloci","  "]})");
    serveRelease(true);
    EXPECT_EQ(updates->checkStatusText(), QStringLiteral("Non hai ancora controllato."));
    SettingsNavigation sidebar;
    // The badge is wired before the check and stays off until there is an offer.
    updates->showBadgeOn(sidebar);
    EXPECT_FALSE(sidebar.updateAvailable());

    updates->checkNow();
    EXPECT_EQ(updates->checkStatusText(), QStringLiteral("Controllo in corso…"));
    EXPECT_FALSE(updates->canCheck());
    // The request count of 1 below shows this second press started nothing.
    updates->checkNow(); // ignored while the check runs
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.count("/versione.json"), 1);
    EXPECT_TRUE(updates->offered());
    EXPECT_EQ(updates->offeredVersion(), QStringLiteral("9.9.9"));
    EXPECT_EQ(updates->highlights(), QStringList{QStringLiteral("Schede più veloci")});
    EXPECT_EQ(updates->installedBadge(), QStringLiteral("Da aggiornare"));
    EXPECT_TRUE(sidebar.updateAvailable()) << "the sidebar's badge shows the offer";
    EXPECT_EQ(updates->installButtonTitle(), QStringLiteral("Aggiorna"));
    // The install location is writable, so no hint to move the build is shown.
    EXPECT_TRUE(updates->moveHint().isEmpty()) << "this build can be replaced where it stands";

    updates->pressInstall();
    EXPECT_EQ(updates->installPhaseName(), QStringLiteral("downloading"));
    EXPECT_EQ(updates->installButtonTitle(), QStringLiteral("Aggiorno…"));
    EXPECT_FALSE(updates->installButtonEnabled());
    updates->pressInstall(); // ignored while it works
    ASSERT_TRUE(settle()) << updates->installStatusText().toStdString();
    // The list starts with idle because the handler records the phase name at every changed
    // signal, including those the check emits.
    EXPECT_EQ(phases, (QStringList{"idle", "downloading", "verifying", "restarting"}));
    EXPECT_EQ(server.count("/download/Quillanthor.dmg"), 1);
    EXPECT_EQ(updates->installStatusText(), QStringLiteral("Fatto: Quillanthor si riapre aggiornata."));
    // The swap and the termination happen only after restartPause of virtual time has passed.
    scheduler->advance(UpdateInstaller::restartPause);
    EXPECT_EQ(swaps->swaps.size(), 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(SettingsUpdatesRoadTest, AFailedCheckSaysSoAndRiprovaStartsTheFailedInstallAgainFromIdle)
{
    // No feed is served yet, so the check gets a 404.
    updates->checkNow(); // no feed yet: 404
    ASSERT_TRUE(settle());
    EXPECT_FALSE(updates->offered());
    EXPECT_EQ(updates->checkStatusText(), QStringLiteral("Non riesco a controllare: sei connesso a internet?"));

    server.serve("/versione.json", 200, R"({"version":"9.9.9"})");
    // The release is served without its signature, so the install must fail on verification rather
    // than on the download.
    serveRelease(false);
    updates->checkNow();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(updates->offered());
    updates->pressInstall();
    ASSERT_TRUE(settle());
    EXPECT_EQ(updates->installPhaseName(), QStringLiteral("failed"));
    EXPECT_EQ(updates->installStatusText(), UpdateInstaller::errorMessage(UpdateInstaller::UpdateError::signature));
    EXPECT_EQ(updates->installButtonTitle(), QStringLiteral("Riprova"));
    EXPECT_TRUE(swaps->swaps.isEmpty());

    // The release is served again with a signature, and phases is cleared so that only the retry's
    // path is compared.
    serveRelease(true);
    phases.clear();
    updates->pressInstall();
    ASSERT_TRUE(settle());
    EXPECT_EQ(phases, (QStringList{"idle", "downloading", "verifying", "restarting"}))
        << "back to idle before the new attempt";
}

TEST_F(SettingsUpdatesRoadTest, ABuildThatCannotBeReplacedOffersTheReleasePageAndTheSwitchStoresAutomaticChecks)
{
    // With no install location the build cannot be replaced in place, so the button offers a
    // download page instead.
    installer->setInstallLocation(std::nullopt);
    server.serve("/versione.json", 200, R"({"version":"9.9.9","url":"https://quillanthor.example/novita"})");
    updates->checkNow();
    ASSERT_TRUE(settle());
    EXPECT_EQ(updates->installButtonTitle(), QStringLiteral("Scarica"));
    EXPECT_EQ(updates->moveHint(),
              QStringLiteral("Per aggiornare con un clic, tieni Quillanthor in una cartella in cui puoi scrivere."));
    // Pressing install opens the feed's url and leaves the phase idle; the download count of 0
    // shows nothing was fetched.
    updates->pressInstall();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://quillanthor.example/novita"))});
    EXPECT_EQ(updates->installPhaseName(), QStringLiteral("idle"));
    EXPECT_EQ(server.count("/download/Quillanthor.dmg"), 0);

    QSignalSpy changed(updates.get(), &SettingsUpdates::changed);
    // The switch writes through to the checker and to the autoCheckUpdates default, and it emits
    // changed.
    updates->setAutoCheck(false);
    EXPECT_FALSE(checker->autoCheck());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("autoCheckUpdates")), false);
    EXPECT_FALSE(updates->autoCheck());
    EXPECT_GE(changed.count(), 1);
}

// A build the package manager installed: the package manager updates it, the button opens the
// release's page and nothing is downloaded (the hint used to send the user to "Applicazioni").
TEST_F(SettingsUpdatesRoadTest, APackageManagedBuildNamesThePackageManagerAndOpensTheReleasePage)
{
    // The group is dropped first because it refers to the installer that is about to be replaced.
    updates.reset();
    // This installer gets no install location; its UnavailableBuildSwapper is what makes it report
    // packageManaged.
    installer = std::make_unique<UpdateInstaller>(UpdateEndpoints{server.host(), server.trusted()},
                                                  std::make_unique<UnavailableBuildSwapper>(), defaults.get(),
                                                  scheduler.get());
    installer->setRunningVersion(QStringLiteral("1.9"));
    installer->openUrl = [this](const QUrl &url) { opened << url; };
    updates = std::make_unique<ShellSettingsUpdates>(*checker, *installer, scheduler.get());
    ASSERT_TRUE(installer->packageManaged());

    server.serve("/versione.json", 200, R"({"version":"9.9.9","url":"https://quillanthor.example/9.9.9"})");
    serveRelease(true);
    updates->checkNow();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(updates->offered());
    EXPECT_FALSE(updates->canUpdateInPlace());
    EXPECT_EQ(updates->installButtonTitle(), QStringLiteral("Apri la pagina"));
    // The status text names the running version as PermissionProbes reports it, not the 1.9 set
    // above.
    EXPECT_EQ(updates->installStatusText(), QStringLiteral("Hai la %1. La aggiorna il gestore dei pacchetti del sistema.")
                                                .arg(PermissionProbes::appVersionString()));
    EXPECT_TRUE(updates->moveHint().contains(QStringLiteral("gestore dei pacchetti")));
    EXPECT_FALSE(updates->moveHint().contains(QStringLiteral("Applicazioni")));
    updates->pressInstall();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://quillanthor.example/9.9.9"))});
    EXPECT_EQ(server.count("/download/Quillanthor.dmg"), 0);
    EXPECT_EQ(updates->installPhaseName(), QStringLiteral("idle"));
}

} // namespace
