/*
 * Drives NotchTrayActions and TrayDropDelegate over a real NotchModel and FileTray, with a
 * virtual-time scheduler and Recording* objects for the folder chooser, revealer, pasteboard,
 * haptics and AirDropSender, each keeping what it was asked. The tests call the actions as the UI
 * would, then read the tray's send state, result, note and working job, the model's tray flags and
 * what each recorder kept. Jobs answer through ScriptedJobRunner after a set delay, so the timing
 * of working states and notes is checked by advancing the scheduler. The last test drives
 * AirDropSender directly over a scripted nearby sender.
 */
#include "TrayTesting.h"

#include "Controller/NotchTrayActions.h"
#include "Notch/Core/NotchModel.h"
#include "Platform/HapticFeedback.h"
#include "Tray/AirDropSender.h"
#include <QSignalSpy>
#include "Tray/FileTray.h"
#include "Tray/TrayDropDelegate.h"

#include <QMimeData>
#include <QThread>

namespace {

// Answers every job after `seconds` of virtual time with `outputs` (or none).
class ScriptedJobRunner final : public TrayJobRunner
{
public:
    explicit ScriptedJobRunner(Scheduler &scheduler) : m_scheduler(scheduler) {}
    // Records the job and files, then answers on the scheduler after seconds; the tool paths are
    // ignored.
    void run(const TrayJob &job, const QList<QUrl> &files, const TrayToolPaths &, Done done) override
    {
        runs << qMakePair(job, files);
        // Copied now, so a test that changes outputs later cannot change an answer already queued.
        const std::optional<QList<TrayOutput>> answer = outputs;
        // done is captured by value because the call fires after run has returned.
        m_scheduler.after(seconds, [done, answer] { done(answer); });
    }
    // Virtual seconds until the answer.
    double seconds = 0.2;
    // The answer given to each run: an empty list by default, or nullopt for a failed job.
    std::optional<QList<TrayOutput>> outputs = QList<TrayOutput>{};
    // Every run in call order, with the files it was handed.
    QList<QPair<TrayJob, QList<QUrl>>> runs;

private:
    Scheduler &m_scheduler;
};

class TrayActionsTest : public TrayFolderTest
{
protected:
    void SetUp() override
    {
        TrayFolderTest::SetUp();
        model = std::make_unique<NotchModel>(NotchGeometry{QSizeF(185, 32), true, QSizeF(640, 300), 2.0}, nullptr,
                                             *scheduler);
        model->setHaptics(&haptics);
        tray = std::make_unique<FileTray>(*scheduler);
        NotchTrayActions::Services services;
        services.jobs = std::make_unique<ScriptedJobRunner>(*scheduler);
        // The pointer is taken before services moves into NotchTrayActions, which owns the runner
        // from then on; the same holds for the three below.
        jobs = static_cast<ScriptedJobRunner *>(services.jobs.get());
        services.folders = std::make_unique<RecordingFolderChooser>();
        folders = static_cast<RecordingFolderChooser *>(services.folders.get());
        services.revealer = std::make_unique<RecordingFileRevealer>();
        revealer = static_cast<RecordingFileRevealer *>(services.revealer.get());
        services.pasteboard = std::make_unique<RecordingFilePasteboard>();
        pasteboard = static_cast<RecordingFilePasteboard *>(services.pasteboard.get());
        // Built from references to the model, tray, airdrop, scheduler and defaults, all of which
        // outlive it.
        actions = std::make_unique<NotchTrayActions>(*model, *tray, airdrop, *scheduler, *defaults, std::move(services));
        drop = std::make_unique<TrayDropDelegate>(*model, *tray, *defaults);
    }
    void TearDown() override
    {
        // Torn down in reverse order of building, since drop and actions were built on the model
        // and tray.
        drop.reset();
        actions.reset();
        tray.reset();
        model.reset();
        TrayFolderTest::TearDown();
    }
    // The middle of the model's drop zone, the point every test here treats as inside.
    QPointF inZone() const { return model->dropZone().center(); }

    RecordingHapticFeedback haptics;
    RecordingAirDropSender airdrop;
    std::unique_ptr<NotchModel> model;
    std::unique_ptr<FileTray> tray;
    std::unique_ptr<NotchTrayActions> actions;
    std::unique_ptr<TrayDropDelegate> drop;
    ScriptedJobRunner *jobs = nullptr;
    RecordingFolderChooser *folders = nullptr;
    RecordingFileRevealer *revealer = nullptr;
    RecordingFilePasteboard *pasteboard = nullptr;
};

TEST_F(TrayActionsTest, SendingDuringAToolOrAfterADragOutDoesNothing)
{
    tray->add(write(QStringLiteral("a.png"), "x"));
    // Sending while the zip runs is ignored.
    actions->runTrayTool(TrayJob::zipAll());
    actions->sendTrayByAirDrop();
    EXPECT_TRUE(airdrop.sent.isEmpty());
    // Lets the 0.2 s job finish and its working state end before the next check.
    scheduler->advance(2);
    // The moved state refuses a send just as a running tool does.
    tray->setSendState(FileTray::SendState::moved);
    actions->sendTrayByAirDrop();
    EXPECT_TRUE(airdrop.sent.isEmpty());
}

TEST_F(TrayActionsTest, ASendEndsIdleWhateverAirDropSaid)
{
    const QUrl a = write(QStringLiteral("a.txt"), "x");
    tray->add(a);
    actions->sendTrayByAirDrop();
    EXPECT_EQ(airdrop.sent, (QList<QList<QUrl>>{{a}}));
    EXPECT_EQ(tray->sendState(), FileTray::SendState::sending);
    // Even a false outcome ends at idle rather than in an error state.
    airdrop.pending(false);
    EXPECT_EQ(tray->sendState(), FileTray::SendState::idle);
}

// With no AirDrop here every send ends unavailable, and its hint used to hide every later note
// (a failed tool said nothing). The next copy, tool or drag-out puts the state back to idle.
TEST_F(TrayActionsTest, UnavailableGivesWayToTheNextAction)
{
    // The sender refuses every start, so each send ends unavailable.
    airdrop.starts = false;
    tray->add(write(QStringLiteral("a.txt"), "x"));
    actions->sendTrayByAirDrop();
    EXPECT_EQ(tray->sendState(), FileTray::SendState::unavailable);
    actions->copyTrayFiles();
    EXPECT_EQ(tray->sendState(), FileTray::SendState::idle);

    actions->sendTrayByAirDrop();
    // nullopt makes the zip fail, and that failure must still show its note.
    jobs->outputs = std::nullopt;
    actions->runTrayTool(TrayJob::zipAll());
    // Starting a tool puts unavailable back to idle at once.
    EXPECT_EQ(tray->sendState(), FileTray::SendState::idle);
    // The failure note appears once the working state is over, by 1.1 s.
    scheduler->advance(1.1);
    EXPECT_EQ(tray->toolNote(), QStringLiteral("Non riuscito"));

    actions->sendTrayByAirDrop();
    // Starting a drag-out resets the state as well.
    tray->setIsDraggingOut(true);
    EXPECT_EQ(tray->sendState(), FileTray::SendState::idle);
}

TEST_F(TrayActionsTest, ADragOutThatMovedClosesAndClearsTheTray)
{
    tray->add(write(QStringLiteral("a.txt"), "x"));
    model->openTray();
    tray->setIsDraggingOut(true);
    // A move ends the drag, marks the tray moved and shows its confirmation.
    actions->trayDragEnded(NotchTrayActions::dragMove);
    EXPECT_EQ(tray->sendState(), FileTray::SendState::moved);
    EXPECT_FALSE(tray->isDraggingOut());
    EXPECT_TRUE(model->trayConfirming());
    scheduler->advance(1.49);
    EXPECT_TRUE(model->trayRequested);
    scheduler->advance(0.01);
    // The tray is asked to close at exactly 1.5 s.
    EXPECT_FALSE(model->trayRequested) << "closed at 1.5 s";
    scheduler->advance(0.89);
    EXPECT_EQ(tray->items().size(), 1);
    scheduler->advance(0.01);
    // The items go at 2.4 s, 0.9 s after closing, and the state returns to idle.
    EXPECT_TRUE(tray->items().isEmpty()) << "cleared 0.9 s later";
    EXPECT_EQ(tray->sendState(), FileTray::SendState::idle);
}

TEST_F(TrayActionsTest, DragOutOutcomes)
{
    tray->add(write(QStringLiteral("a.txt"), "x"));
    tray->setIsDraggingOut(true);
    // 0 is a cancelled drag, while 1 counts as a copy.
    actions->trayDragEnded(0);
    EXPECT_EQ(tray->sendState(), FileTray::SendState::idle) << "a cancelled drag changes nothing";
    EXPECT_FALSE(tray->isDraggingOut());
    actions->trayDragEnded(1);
    EXPECT_EQ(tray->sendState(), FileTray::SendState::copied);
}

TEST_F(TrayActionsTest, AShortToolShowsItsWorkingStateForAtLeastASecond)
{
    const QUrl a = write(QStringLiteral("a.txt"), "x");
    const QUrl archive = write(QStringLiteral("a.txt.zip"), "zip");
    const QUrl gone = write(QStringLiteral("gone.txt"), "x");
    tray->add(a);
    tray->add(gone);
    // gone stays in the tray but its file is deleted, so the job must skip it.
    QFile::remove(gone.toLocalFile());
    jobs->outputs = QList<TrayOutput>{{archive, a}};
    actions->runTrayTool(TrayJob::zipEach());
    ASSERT_EQ(jobs->runs.size(), 1);
    EXPECT_EQ(jobs->runs.first().second, QList<QUrl>{a}) << "only files that still exist";
    scheduler->advance(1.09);
    // The job answered at 0.2 s, but working is held until 1.1 s.
    EXPECT_EQ(tray->working(), TrayJob::zipEach());
    scheduler->advance(0.01);
    EXPECT_FALSE(tray->working());
    ASSERT_TRUE(tray->result());
    // With one archive made, the title is singular.
    EXPECT_EQ(tray->result()->title, QStringLiteral("ZIP creato"));
    // Exactly one haptic plays for the finished job.
    EXPECT_EQ(haptics.played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::generic});

    // One that takes 3 s shows its result as soon as it is done.
    jobs->seconds = 3;
    tray->setResult(std::nullopt);
    actions->runTrayTool(TrayJob::zipAll());
    scheduler->advance(3);
    // A 3 s job is past the minimum, so working ends the moment it answers.
    EXPECT_FALSE(tray->working());
}

TEST_F(TrayActionsTest, SavingCopiesUnderAFreeNameAndClearsTheResult)
{
    const QUrl made = write(QStringLiteral("src/Archivio.zip"), "zip");
    write(QStringLiteral("out/Archivio.zip"), "already there");
    // With a download folder set, no folder is asked for.
    defaults->set(QStringLiteral("trayDownloadFolder"), path(QStringLiteral("out")));
    tray->setResult(TrayResult{QStringLiteral("ZIP creato"), {made}, false});
    actions->saveTrayResult();
    // Archivio.zip is taken, so the copy is saved as Archivio 2.zip.
    EXPECT_EQ(entries(path(QStringLiteral("out"))), (QStringList{"Archivio 2.zip", "Archivio.zip"}));
    EXPECT_TRUE(QFileInfo::exists(made.toLocalFile())) << "the result itself stays where it was";
    EXPECT_FALSE(tray->result());
    // The saved copy, not the source, is shown in the file manager.
    EXPECT_EQ(revealer->revealed,
              (QList<QList<QUrl>>{{QUrl::fromLocalFile(path(QStringLiteral("out/Archivio 2.zip")))}}));
    EXPECT_TRUE(folders->requests.isEmpty());
}

TEST_F(TrayActionsTest, WithoutAnOutputFolderTheUserIsAsked)
{
    const QUrl made = write(QStringLiteral("here/photo.jpg"), "jpg");
    tray->setResult(TrayResult{QStringLiteral("Convertito"), {made}, false});
    actions->saveTrayResult();
    // No folder is set, so the chooser is asked once; its default answer cancels.
    ASSERT_EQ(folders->requests.size(), 1);
    EXPECT_EQ(folders->requests.first().title, QStringLiteral("Dove salvo il file?"));
    EXPECT_EQ(folders->requests.first().prompt, QStringLiteral("Salva qui"));
    EXPECT_TRUE(tray->result()) << "cancelled: the result stays";

    // Chooses the folder the result is already in.
    folders->answer = path(QStringLiteral("here"));
    actions->saveTrayResult();
    EXPECT_FALSE(tray->result());
    // No copy is made next to the file itself.
    EXPECT_EQ(entries(path(QStringLiteral("here"))), QStringList{QStringLiteral("photo.jpg")}) << "already there";
    // The result is revealed where it already was.
    EXPECT_EQ(revealer->revealed, (QList<QList<QUrl>>{{made}}));
}

TEST_F(TrayActionsTest, CopyWritesTheExistingFilesAndBounces)
{
    const QUrl a = write(QStringLiteral("a.txt"), "x");
    const QUrl b = write(QStringLiteral("b.txt"), "x");
    tray->add(a);
    tray->add(b);
    QFile::remove(b.toLocalFile());
    actions->copyTrayFiles();
    // b was deleted after being added, so only a reaches the pasteboard.
    EXPECT_EQ(pasteboard->writes, (QList<QList<QUrl>>{{a}}));
}

TEST_F(TrayActionsTest, DropOnTheClosedNotchFollowsTheSwitch)
{
    const QUrl a = write(QStringLiteral("a.txt"), "x");
    QMimeData data;
    data.setUrls({a});
    defaults->set(QStringLiteral("trayDropOnNotch"), false);
    EXPECT_FALSE(drop->validate(data)) << "switch off, tray closed";
    model->openTray();
    EXPECT_TRUE(drop->validate(data)) << "the open tray takes it";
    model->closeTray();
    // A string value is read as on.
    defaults->set(QStringLiteral("trayDropOnNotch"), QStringLiteral("yes"));
    EXPECT_TRUE(drop->validate(data)) << "not a Bool counts as on";

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/a.txt"))});
    // Only local file URLs can be dropped; a web URL is refused.
    EXPECT_FALSE(drop->validate(web));
}

TEST_F(TrayActionsTest, HoveringOpensTheTrayAndDroppingAddsInOrderWithOneTap)
{
    QList<QUrl> files;
    for (const char *name : {"d.txt", "a.txt", "c.txt", "b.txt"})
        files << write(QString::fromLatin1(name), "x");
    // Hovering in the zone proposes a copy and asks the tray to open.
    EXPECT_EQ(drop->updated(inZone()), TrayDropDelegate::Proposal::copy);
    EXPECT_TRUE(model->isDropTargeted());
    EXPECT_TRUE(model->trayRequested) << "the card drops before the files land";
    // Leaving the zone forbids the drop and clears the target, but the tray stays requested.
    EXPECT_EQ(drop->updated(QPointF(2, 290)), TrayDropDelegate::Proposal::forbidden);
    EXPECT_FALSE(model->isDropTargeted());
    EXPECT_TRUE(model->trayRequested);

    QMimeData data;
    data.setUrls(files);
    // perform accepts and returns at once, and the files land later.
    EXPECT_TRUE(drop->perform(inZone(), data));
    // The files are looked at on a worker and land as one change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray->count() == files.size(); }, 10000));
    // The files keep the order they were dropped in and are not sorted by name.
    EXPECT_EQ(tray->urls(), files);
    QList<double> delays;
    for (const FileTray::Item &item : tray->items())
        delays << item.dropDelay;
    EXPECT_EQ(delays.size(), 4);
    // The four files form one batch, so the fourth waits 3 × 0.055 = 0.165 s.
    EXPECT_DOUBLE_EQ(delays[3], 0.165);
    // One haptic plays for the whole drop, not one per file.
    EXPECT_EQ(haptics.played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::levelChange});
    EXPECT_FALSE(drop->perform(QPointF(2, 290), data)) << "outside the zone";
}

TEST_F(TrayActionsTest, TheTraysOwnPileIsNeverTakenBack)
{
    const QUrl a = write(QStringLiteral("a.txt"), "x");
    tray->add(a);
    tray->setIsDraggingOut(true);
    QMimeData data;
    data.setUrls({a});
    // While dragging out, the tray's own files are refused at every stage: validate, hover and
    // perform.
    EXPECT_FALSE(drop->validate(data));
    EXPECT_EQ(drop->updated(inZone()), TrayDropDelegate::Proposal::forbidden);
    EXPECT_FALSE(model->isDropTargeted());
    EXPECT_FALSE(drop->perform(inZone(), data));
}

// The sender over a nearby service: no device, no send; a device's service reports once, on the
// main thread, after send() returned; a replaced or released send reports nothing.
TEST_F(TrayActionsTest, TheSenderGoesToTheNearbyDeviceAndReportsOnceOnTheMainThread)
{
    auto owned = std::make_unique<ScriptedNearbySender>();
    ScriptedNearbySender *nearby = owned.get();
    AirDropSender sender(std::move(owned));
    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/x"))};
    // No device is set yet.
    EXPECT_FALSE(sender.targetName());
    EXPECT_FALSE(sender.send(files, [](bool) {})) << "no device near";
    EXPECT_TRUE(nearby->sent.isEmpty());

    QSignalSpy target(&sender, &AirDropSender::targetChanged);
    const NearbyDevice phone{NearbyDevice::Service::kdeConnect, QStringLiteral("a1b2"), QStringLiteral("Pixel di Ada"),
                             QStringLiteral("org.kde.kdeconnect")};
    nearby->setDevice(phone);
    // Setting a device emits targetChanged once and names that device as the target.
    EXPECT_EQ(target.count(), 1);
    EXPECT_EQ(sender.targetName(), QStringLiteral("Pixel di Ada"));
    EXPECT_FALSE(sender.send({}, [](bool) {})) << "an empty list sends nothing";

    int reports = 0;
    bool took = false;
    ASSERT_TRUE(sender.send(files, [&](bool shared) {
        ++reports;
        took = shared;
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    }));
    ASSERT_EQ(nearby->sent.size(), 1);
    EXPECT_EQ(nearby->sent.first().first, phone);
    EXPECT_EQ(nearby->sent.first().second, files);
    EXPECT_TRUE(sender.isSending());
    // Calling the taken callback finishes the first send as the device would.
    std::function<void(bool)> first = std::exchange(nearby->finish, nullptr);
    first(true);
    // The completion is queued to the main thread, so nothing reports during the call.
    EXPECT_EQ(reports, 0) << "the report comes after send() returned";
    ASSERT_TRUE(waitUntil([&] { return reports > 0; }));
    EXPECT_TRUE(took);
    // Reporting ends the sending state.
    EXPECT_FALSE(sender.isSending());

    // A send replaced by a newer one: only the newer one reports.
    ASSERT_TRUE(sender.send(files, [&](bool) { ++reports; }));
    std::function<void(bool)> replaced = std::exchange(nearby->finish, nullptr);
    ASSERT_TRUE(sender.send(files, [&](bool) { reports += 10; }));
    // The replaced send's completion reports nothing and only the newer one adds 10, so reports
    // goes from 1 to 11.
    replaced(true);
    nearby->finish(true);
    ASSERT_TRUE(waitUntil([&] { return reports > 1; }));
    EXPECT_EQ(reports, 11);

    nearby->starts = false;
    // With starts false the nearby sender refuses, so send returns false.
    EXPECT_FALSE(sender.send(files, [](bool) {})) << "a service that refuses starts nothing";
    nearby->setDevice(std::nullopt);
    // Clearing the device removes the target.
    EXPECT_FALSE(sender.targetName());
}

} // namespace
