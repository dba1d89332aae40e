/*
 * Drives FileTray on its own, using the virtual-time scheduler and temporary folder that
 * TrayFolderTest provides. The tests check how items are added, kept unique, staggered and
 * scrolled, how tool, note and result state is kept and dropped, and how a finished job replaces
 * items. Time moves only when a test calls scheduler->advance, so delays and note lifetimes are
 * checked to the hundredth of a second. Only the thumbnail test waits on real time, because that
 * work runs on another thread.
 */
#include "TrayTesting.h"

#include "Tray/FileTray.h"

#include <QSignalSpy>

namespace {

class FileTrayTest : public TrayFolderTest
{
protected:
    void SetUp() override
    {
        TrayFolderTest::SetUp();
        // Built on the fixture's scheduler, so the tray's timed tasks run only when the test
        // advances it.
        tray = std::make_unique<FileTray>(*scheduler);
    }
    void TearDown() override
    {
        // Reset before the base tears down, since the tray was built on the base's scheduler.
        tray.reset();
        TrayFolderTest::TearDown();
    }
    // Each item's dropDelay in tray order, the stagger with which it lands.
    QList<double> delays() const
    {
        QList<double> list;
        for (const FileTray::Item &item : tray->items())
            list << item.dropDelay;
        return list;
    }

    std::unique_ptr<FileTray> tray;
};

TEST_F(FileTrayTest, AFileIsInTheTrayOnce)
{
    const QUrl file = write(QStringLiteral("a/report.pdf"), "x");
    tray->add(file);
    // The same file reached through .. and . segments still counts as already there.
    tray->add(QUrl::fromLocalFile(path(QStringLiteral("a/../a/./report.pdf"))));
    ASSERT_EQ(tray->items().size(), 1);
    const FileTray::Item &item = tray->items().first();
    EXPECT_EQ(item.name, QStringLiteral("report.pdf"));
    EXPECT_FALSE(item.isImage);
    // Tilt, size and spin vary per item but stay within these bounds; spin is only a direction.
    EXPECT_GE(std::abs(item.tilt), 3);
    EXPECT_LE(std::abs(item.tilt), 12);
    EXPECT_GE(item.size, 0.95);
    EXPECT_LE(item.size, 1.04);
    EXPECT_TRUE(item.spin == 1 || item.spin == -1);
    EXPECT_EQ(tray->pdfCount(), 1);
    EXPECT_EQ(tray->imageCount(), 0);
}

TEST_F(FileTrayTest, AddsWithinABatchWindowLandOneAfterTheOther)
{
    tray->add(write(QStringLiteral("1.txt"), "x"));
    scheduler->advance(0.1);
    tray->add(write(QStringLiteral("2.txt"), "x"));
    scheduler->advance(0.1);
    tray->add(write(QStringLiteral("3.txt"), "x"));
    // Gaps of 0.1 s keep one batch, and each later add waits 0.055 s more (0, 0.055, 0.11); a 0.15
    // s gap starts over at 0.
    scheduler->advance(0.15);
    tray->add(write(QStringLiteral("4.txt"), "x"));
    const QList<double> got = delays();
    ASSERT_EQ(got.size(), 4);
    EXPECT_DOUBLE_EQ(got[0], 0);
    EXPECT_DOUBLE_EQ(got[1], 0.055);
    EXPECT_DOUBLE_EQ(got[2], 0.11);
    EXPECT_DOUBLE_EQ(got[3], 0) << "0.15 s after the previous one starts a new batch";

    for (int i = 0; i < 12; ++i)
        tray->add(write(QStringLiteral("b%1.txt").arg(i), "x"));
    // 4.txt opened a batch and the twelve adds join it, so the last is its thirteenth item; the
    // wait stops growing at 10 × 0.055 = 0.55.
    EXPECT_DOUBLE_EQ(delays().last(), 0.55) << "the eleventh and later wait no longer";
}

TEST_F(FileTrayTest, RowScrollIsHeldWithinTheRow)
{
    for (int i = 0; i < 3; ++i)
        tray->add(write(QStringLiteral("%1.txt").arg(i), "x"));
    tray->setExpanded(true);
    tray->scrollRow(50);
    EXPECT_EQ(tray->rowScroll(), 0) << "234 points fit the 300-point row";

    for (int i = 3; i < 5; ++i)
        tray->add(write(QStringLiteral("%1.txt").arg(i), "x"));
    tray->scrollRow(-10);
    EXPECT_EQ(tray->rowScroll(), 0);
    tray->scrollRow(500);
    // Five items overflow the 300-point row by 98 points, so a scroll of 500 is held at 98 and one
    // of -10 at 0.
    EXPECT_EQ(tray->rowScroll(), 98);
    tray->remove(tray->items().last().id);
    // With four items the overflow is 16, so the offset of 98 is lowered to 16.
    EXPECT_EQ(tray->rowScroll(), 16) << "removing pulls the offset back within the row";
}

TEST_F(FileTrayTest, EmptyTrayNeverExpandsAndRemovingTheLastItemDropsItsState)
{
    tray->setExpanded(true);
    // With no items, setExpanded(true) is ignored.
    EXPECT_FALSE(tray->isExpanded());

    tray->add(write(QStringLiteral("a.txt"), "x"));
    tray->setExpanded(true);
    tray->setTool(TrayTool::compress);
    tray->setToolNote(QStringLiteral("nota"));
    tray->setResult(TrayResult{QStringLiteral("ZIP creato"), {}, false});
    // Removing the only item also collapses the tray and clears its tool, note and result.
    tray->remove(tray->items().first().id);
    EXPECT_FALSE(tray->isExpanded());
    EXPECT_FALSE(tray->tool());
    EXPECT_FALSE(tray->toolNote());
    EXPECT_FALSE(tray->result());
}

TEST_F(FileTrayTest, ObservedFieldsNotifyOnlyOnChange)
{
    QSignalSpy sendState(tray.get(), &FileTray::sendStateChanged);
    // The state starts idle, so setting idle is no change and emits nothing.
    tray->setSendState(FileTray::SendState::idle);
    EXPECT_EQ(sendState.count(), 0);
    tray->setSendState(FileTray::SendState::sending);
    tray->setSendState(FileTray::SendState::sending);
    // Two sets to sending emit once, since only the first changes the value.
    EXPECT_EQ(sendState.count(), 1);
    QSignalSpy result(tray.get(), &FileTray::resultChanged);
    tray->setResult(TrayResult{QStringLiteral("a"), {}, false});
    tray->setResult(TrayResult{QStringLiteral("a"), {}, false});
    // An equal result counts as no change.
    EXPECT_EQ(result.count(), 1);
}

TEST_F(FileTrayTest, ResetToolWaitsForARunningJob)
{
    tray->add(write(QStringLiteral("a.txt"), "x"));
    tray->setTool(TrayTool::convert);
    tray->setWorking(TrayJob::zipAll());
    // While a job runs the tool stays; once working is cleared, the same call drops it.
    tray->resetTool();
    EXPECT_EQ(tray->tool(), TrayTool::convert);
    tray->setWorking(std::nullopt);
    tray->resetTool();
    EXPECT_FALSE(tray->tool());
}

TEST_F(FileTrayTest, ANewerNoteKeepsItsOwnTime)
{
    tray->showNote(QStringLiteral("primo"));
    scheduler->advance(2);
    tray->showNote(QStringLiteral("secondo"));
    // The second note was shown at 2 s and is still there at 5.4 s, after the first note's 3.5 s
    // had run out at 3.5 s; it goes at 5.5 s, 3.5 s after it was shown.
    scheduler->advance(3.4);
    EXPECT_EQ(tray->toolNote(), QStringLiteral("secondo")) << "the first note's task does not clear it";
    scheduler->advance(0.1);
    EXPECT_FALSE(tray->toolNote());
}

TEST_F(FileTrayTest, AZipJobReplacesEveryItemByItsArchives)
{
    tray->add(write(QStringLiteral("a.txt"), "x"));
    tray->add(write(QStringLiteral("b.txt"), "x"));
    tray->setExpanded(true);
    tray->setWorking(TrayJob::zipEach());
    const QUrl a = write(QStringLiteral("a.txt.zip"), "zip");
    const QUrl b = write(QStringLiteral("b.txt.zip"), "zip");
    // Each archive comes with no source, and the whole set of items gives way to the archives, in
    // output order.
    tray->finishJob(QList<TrayOutput>{{a, {}}, {b, {}}}, TrayJob::zipEach());
    EXPECT_EQ(tray->urls(), (QList<QUrl>{a, b}));
    ASSERT_TRUE(tray->result());
    EXPECT_EQ(tray->result()->title, QStringLiteral("2 ZIP creati"));
    EXPECT_FALSE(tray->isExpanded());
    EXPECT_FALSE(tray->working());
}

TEST_F(FileTrayTest, FinishingAJobThatIsNotTheRunningOneDoesNothing)
{
    tray->add(write(QStringLiteral("a.png"), "x"));
    tray->setWorking(TrayJob::convert(TrayImageFormat::jpg));
    // Finishing a png job while a jpg job runs is ignored and leaves working set.
    tray->finishJob(QList<TrayOutput>{}, TrayJob::convert(TrayImageFormat::png));
    EXPECT_TRUE(tray->working());
    // The matching job with no outputs ends the work and shows its note, and the png stays in the
    // tray.
    tray->finishJob(QList<TrayOutput>{}, TrayJob::convert(TrayImageFormat::jpg));
    EXPECT_EQ(tray->toolNote(), QStringLiteral("Sono già in quel formato"));
    EXPECT_EQ(tray->items().size(), 1);

    tray->setWorking(TrayJob::zipAll());
    // A nullopt output list means the job failed, which gets its own note.
    tray->finishJob(std::nullopt, TrayJob::zipAll());
    EXPECT_EQ(tray->toolNote(), QStringLiteral("Non riuscito"));
    tray->setWorking(TrayJob::shrinkPDF());
    // An empty list from shrinkPDF means nothing came out smaller.
    tray->finishJob(QList<TrayOutput>{}, TrayJob::shrinkPDF());
    EXPECT_EQ(tray->toolNote(), QStringLiteral("Questo PDF non si riduce di più"));
}

// Reduced PDFs used to be tied to their sources by name: an output called
// "A ridotto ridotto.pdf" (A ridotto.pdf reduced again) also removed A.pdf and counted its size
// in the saving. The job's own (source, output) pairs decide now.
TEST_F(FileTrayTest, AReducedPdfReplacesOnlyTheSourceItWasMadeFrom)
{
    const QUrl a = write(QStringLiteral("A.pdf"), QByteArray(1000, 'a'));
    const QUrl aReduced = write(QStringLiteral("A ridotto.pdf"), QByteArray(800, 'r'));
    tray->add(a);
    tray->add(aReduced);
    tray->setWorking(TrayJob::shrinkPDF());
    const QUrl again = write(QStringLiteral("A ridotto ridotto.pdf"), QByteArray(600, 'o'));
    // Only aReduced is named as a source, so A.pdf keeps its place and again takes the place of
    // aReduced.
    tray->finishJob(QList<TrayOutput>{{again, aReduced}}, TrayJob::shrinkPDF());
    EXPECT_EQ(tray->urls(), (QList<QUrl>{a, again}));
    ASSERT_TRUE(tray->result());
    // The saving compares the output with its own source only: 1 − 600/800 = 25%, with A.pdf's
    // 1000 bytes left out.
    EXPECT_EQ(tray->result()->title, QStringLiteral("PDF ridotto del 25%")) << "600 of 800 bytes";
}

TEST_F(FileTrayTest, AddingClearsTheNoteAndTheResult)
{
    tray->showNote(QStringLiteral("Non riuscito"));
    tray->setResult(TrayResult{QStringLiteral("ZIP creato"), {}, false});
    // Any add clears a leftover note and result.
    tray->add(write(QStringLiteral("a.txt"), "x"));
    EXPECT_FALSE(tray->toolNote());
    EXPECT_FALSE(tray->result());
}

TEST_F(FileTrayTest, ImagesGetTheirThumbnailOffTheMainThread)
{
    const QUrl logo = writeImage(QStringLiteral("logo.png"), logoPicture());
    tray->add(logo);
    ASSERT_TRUE(tray->items().first().isImage);
    // The item shows at once as an image without its preview; the preview is filled in later from
    // another thread.
    EXPECT_FALSE(tray->items().first().isPreview);
    ASSERT_TRUE(waitUntil([&] { return tray->items().first().isPreview; }));
    EXPECT_EQ(tray->items().first().icon.size(), QSize(64, 64)) << "never scaled up";
}

} // namespace
