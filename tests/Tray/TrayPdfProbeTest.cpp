/*
 * Checks the out-of-process PDF probe: TrayPdfProbe::inspect runs the built probe executable on a
 * file with a limit in seconds and returns a TrayPdf::Inspection. The tests compare its answer
 * with the in-process TrayPdf::inspect, cut off a file that keeps PDFium busy, and give it probe
 * paths that can't run. The shrink job and TrayPdf::reducePDF reach the probe through
 * TrayToolPaths::pdfProbe, so they are driven through it too. readAnswer and writeAnswer are
 * checked as the JSON exchange between probe and caller, and each folder test ends by checking
 * that nothing temporary is left behind.
 */
#include "TrayTesting.h"

#include "Tray/TrayJobRunner.h"
#include "Tray/TrayPdf.h"
#include "Tray/TrayPdfProbe.h"

#include <QPdfWriter>

namespace {

// Two pages of text, written the way the tray writes PDFs.
void writeTextPdf(const QString &file)
{
    QPdfWriter writer(file);
    // At 72 dots per inch the painter works in points, so (72, 72) is one inch in from the page's
    // top-left corner.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.drawText(QPointF(72, 72), QStringLiteral("Relazione trimestrale del vassoio"));
    // The second page is what makes the expected page count 2.
    writer.newPage();
    painter.drawText(QPointF(72, 72), QStringLiteral("Seconda pagina"));
    // Finishes the document so the file is complete on disk before the caller inspects it.
    painter.end();
}

// A 2 KB PDF that keeps PDFium spinning for minutes, found by the fuzzer and kept in its corpus.
const char *const spinningPdf = QUILL_FIXTURES_DIR "/../../fuzz/corpus/TrayPdf/pdfium-spins.pdf";

TEST_F(TrayFolderTest, TheProbeChildInspectsARealPdf)
{
    const QString source = path(QStringLiteral("t/Relazione.pdf"));
    QDir().mkpath(path(QStringLiteral("t")));
    writeTextPdf(source);

    // A 20-second limit is far more than two small pages need, so only a broken probe would hit
    // it.
    const TrayPdf::Inspection contained = TrayPdfProbe::inspect(builtPdfProbe(), source, 20);
    EXPECT_TRUE(contained.opened);
    EXPECT_FALSE(contained.locked);
    EXPECT_EQ(contained.pageCount, 2);
    // The first page's line has 33 characters, so a count above 40 needs the second page's text as
    // well.
    EXPECT_GT(contained.textLength, 40);
    EXPECT_EQ(contained.textLength, TrayPdf::inspect(source).textLength) << "the same answer as in process";
    EXPECT_TRUE(temporaryLeftovers().isEmpty()) << "the answer file is gone";
}

TEST_F(TrayFolderTest, ASpinningPdfIsGivenUpOnAtTheLimit)
{
    // PDFium used to spin on this file for minutes inside the tray's job.
    const QString source = path(QStringLiteral("s/Dropped.pdf"));
    QDir().mkpath(path(QStringLiteral("s")));
    // Asserted because every check below is meaningless without the fixture in place.
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(spinningPdf), source));

    QElapsedTimer timer;
    timer.start();
    const TrayPdf::Inspection inspection = TrayPdfProbe::inspect(builtPdfProbe(), source, 2);
    EXPECT_FALSE(inspection.opened);
    EXPECT_EQ(inspection.pageCount, 0);
    // The 10-second bound leaves room for starting and killing the child, yet fails clearly if the
    // file ran for minutes.
    EXPECT_LT(timer.elapsed(), 10000) << "killed at its 2 s limit";

    TrayToolPaths tools = pdfTestTools();
    // The job's own limit is what reaches the probe here, so it is set to the same 2 seconds.
    tools.pdfInspectionSeconds = 2;
    timer.restart();
    EXPECT_TRUE(performTrayJob(TrayJob::shrinkPDF(), {QUrl::fromLocalFile(source)}, tools).isEmpty())
        << "reported as a PDF that doesn't shrink";
    EXPECT_LT(timer.elapsed(), 10000);
    // Only the original stays in the folder: no reduced copy and no candidate file.
    EXPECT_EQ(entries(path(QStringLiteral("s"))), QStringList{QStringLiteral("Dropped.pdf")});
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
}

TEST_F(TrayFolderTest, WithoutTheProbeAPdfStaysUnopened)
{
    const QString source = path(QStringLiteral("m/Relazione.pdf"));
    QDir().mkpath(path(QStringLiteral("m")));
    writeTextPdf(source);
    // An absolute path that doesn't exist, a bare program name and an empty path: none of them may
    // reach a probe.
    for (const QString &probe : {path(QStringLiteral("no-probe-here")), QStringLiteral("quillanthor-pdf-probe"),
                                 QString()}) {
        EXPECT_FALSE(TrayPdfProbe::inspect(probe, source, 20).opened) << qPrintable(probe);
        TrayToolPaths tools;
        tools.pdfProbe = probe;
        std::optional<QUrl> reduced;
        // A missing probe must mean "no reduced copy", not an exception out of reducePDF.
        EXPECT_NO_THROW(reduced = TrayPdf::reducePDF(QUrl::fromLocalFile(source), tools)) << qPrintable(probe);
        EXPECT_FALSE(reduced);
    }
    const QString pictures = path(QStringLiteral("m/pictures.pdf"));
    EXPECT_FALSE(TrayPdfProbe::rasterize(path(QStringLiteral("no-probe-here")), source, pictures, 150, 20));
    EXPECT_FALSE(QFileInfo::exists(pictures));
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
}

TEST(TrayPdfProbeAnswerTest, OnlyAConsistentAnswerIsTaken)
{
    struct Row
    {
        const char *name;
        QByteArray json;
        TrayPdf::Inspection expected;
    };
    // Every row that must be rejected expects exactly what a default-constructed Inspection holds,
    // field by field.
    const TrayPdf::Inspection unopened;
    // Only the first two rows are taken. The rest fail on contradictory flags, pages while
    // unopened, a count that is negative, fractional, past int or given as text, a missing key, an
    // array, cut-off JSON, or nothing at all.
    const Row rows[] = {
        {"opened", R"({"opened":true,"locked":false,"pageCount":3,"textLength":120})", {true, false, 3, 120}},
        {"locked", R"({"opened":false,"locked":true,"pageCount":0,"textLength":0})", {false, true, 0, 0}},
        {"unreadable", R"({"opened":false,"locked":false,"pageCount":0,"textLength":0})", unopened},
        {"openedAndLocked", R"({"opened":true,"locked":true,"pageCount":1,"textLength":0})", unopened},
        {"unopenedWithPages", R"({"opened":false,"locked":false,"pageCount":2,"textLength":0})", unopened},
        {"negativeCount", R"({"opened":true,"locked":false,"pageCount":-1,"textLength":0})", unopened},
        {"fractionalCount", R"({"opened":true,"locked":false,"pageCount":1.5,"textLength":0})", unopened},
        {"countPastInt", R"({"opened":true,"locked":false,"pageCount":1,"textLength":3e10})", unopened},
        {"countAsText", R"({"opened":true,"locked":false,"pageCount":"2","textLength":0})", unopened},
        {"keyMissing", R"({"opened":true,"pageCount":2,"textLength":0})", unopened},
        {"array", R"([true,false,2,0])", unopened},
        {"cutShort", R"({"opened":true,"locked":false,"pageCo)", unopened},
        {"empty", "", unopened},
    };
    for (const Row &row : rows) {
        const TrayPdf::Inspection read = TrayPdfProbe::readAnswer(row.json);
        EXPECT_EQ(read.opened, row.expected.opened) << row.name;
        EXPECT_EQ(read.locked, row.expected.locked) << row.name;
        EXPECT_EQ(read.pageCount, row.expected.pageCount) << row.name;
        EXPECT_EQ(read.textLength, row.expected.textLength) << row.name;
    }
    // Round trip: whatever writeAnswer produces must read back unchanged.
    const TrayPdf::Inspection written{true, false, 7, 4000};
    const TrayPdf::Inspection back = TrayPdfProbe::readAnswer(TrayPdfProbe::writeAnswer(written));
    EXPECT_TRUE(back.opened && !back.locked && back.pageCount == 7 && back.textLength == 4000);
}

} // namespace
