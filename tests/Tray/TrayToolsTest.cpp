/*
 * Runs the tray's file jobs end to end in a folder per test: performTrayJob with zipAll, zipEach,
 * convert and shrinkPDF, plus the TrayZip, TrayImages, TrayPdf and TrayPdfProbe calls beneath
 * them. Fixtures are made on the spot: text files, PNGs, a HEIC encoded with libheif, picture-only
 * PDFs and a copy encrypted with qpdf. External tools are fixture scripts that log their arguments
 * to a file named in an environment variable. The tests check output names (a taken name gets "
 * 2"), how a failing item affects the rest of a batch, the reduction thresholds, and that no
 * temporary files remain.
 */
#include "TrayTesting.h"

#include "Tray/TrayImages.h"
#include "Tray/TrayJobRunner.h"
#include "Tray/TrayPdf.h"
#include "Tray/TrayPdfProbe.h"
#include "Tray/TrayZip.h"

#include <QImageReader>
#include <QtPdf/QPdfDocument>

#include <libheif/heif.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

QString fileName(const QUrl &url)
{
    // The last path component of a local file URL.
    return QFileInfo(url.toLocalFile()).fileName();
}

TEST_F(TrayFolderTest, ZipAllOfTwoNamesakesHoldsBothUnderArchivio)
{
    const QUrl first = write(QStringLiteral("one/a.txt"), "first");
    const QUrl second = write(QStringLiteral("two/a.txt"), "second");
    const QList<TrayOutput> outputs = performTrayJob(TrayJob::zipAll(), {first, second}, {});
    ASSERT_EQ(outputs.size(), 1);
    // With several items, the archive lands in the first item's folder under the name
    // Archivio.zip.
    EXPECT_EQ(outputs.first().url.toLocalFile(), path(QStringLiteral("one/Archivio.zip")));
    QStringList contents;
    // Both namesakes go under one top folder, and the second becomes "a 2.txt"; the contents show
    // the order is kept.
    EXPECT_EQ(zipEntries(outputs.first().url.toLocalFile(), &contents),
              (QStringList{"Archivio/", "Archivio/a.txt", "Archivio/a 2.txt"}));
    EXPECT_EQ(contents, (QStringList{"first", "second"}));
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
}

TEST_F(TrayFolderTest, ZipAllOfOneItemIsNamedAfterIt)
{
    const QUrl report = write(QStringLiteral("r/report.pdf"), "pdf");
    // Taking report.pdf.zip forces the archive's name to become "report.pdf 2.zip".
    write(QStringLiteral("r/report.pdf.zip"), "taken");
    const QList<TrayOutput> outputs = TrayZip::zipFiles({report});
    EXPECT_EQ(fileName(outputs.first().url), QStringLiteral("report.pdf 2.zip"));

    // A folder keeps itself as the top entry; a link to its own folder is stored as a link.
    write(QStringLiteral("Photos/inner/p.txt"), "p");
    // Photos/inner/loop points back at Photos. The expected entries show it stored as one entry
    // and not followed into Photos again.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("Photos")), path(QStringLiteral("Photos/inner/loop"))));
    const QUrl photos = QUrl::fromLocalFile(path(QStringLiteral("Photos")));
    const QList<TrayOutput> folder = TrayZip::zipFiles({photos});
    EXPECT_EQ(fileName(folder.first().url), QStringLiteral("Photos.zip"));
    QStringList stored = zipEntries(folder.first().url.toLocalFile());
    // Sorted, because only the set of entries is checked and not their order.
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"Photos/", "Photos/inner/", "Photos/inner/loop", "Photos/inner/p.txt"}));
}

TEST_F(TrayFolderTest, ZipEachStopsAtTheFirstItemThatCannotBeArchived)
{
    const QUrl one = write(QStringLiteral("z/one.txt"), "1");
    // A name starting with '-' and holding a newline; the file is then removed, so this second
    // item is the one that fails.
    const QUrl gone = write(QStringLiteral("z/-gone\nname.txt"), "2");
    const QUrl three = write(QStringLiteral("z/three.txt"), "3");
    QFile::remove(gone.toLocalFile());
    EXPECT_THROW(performTrayJob(TrayJob::zipEach(), {one, gone, three}, {}), TrayToolError);
    EXPECT_EQ(entries(path(QStringLiteral("z"))),
              (QStringList{"one.txt", "one.txt.zip", "three.txt"}))
        << "archive 1 kept, no partial archive of 2, none made for 3";
    EXPECT_TRUE(temporaryLeftovers().isEmpty());
    // zipAll of nothing is an error, while zipEach of nothing is simply an empty result.
    EXPECT_THROW(performTrayJob(TrayJob::zipAll(), {}, {}), TrayToolError);
    EXPECT_TRUE(performTrayJob(TrayJob::zipEach(), {}, {}).isEmpty());
}

TEST_F(TrayFolderTest, ConvertingToJpegFlattensTransparencyOnWhite)
{
    const QUrl logo = writeImage(QStringLiteral("i/logo.png"), logoPicture());
    const QUrl text = write(QStringLiteral("i/notes.txt"), "x");
    // The text file is passed over without an error: one output for two items.
    const QList<TrayOutput> outputs = performTrayJob(TrayJob::convert(TrayImageFormat::jpg), {logo, text}, {});
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(fileName(outputs.first().url), QStringLiteral("logo.jpg"));
    const QImage written(outputs.first().url.toLocalFile());
    ASSERT_FALSE(written.isNull());
    // (1, 1) lies in the logo's transparent border; a grey above 245 means it was flattened onto
    // white.
    EXPECT_GT(qGray(written.pixel(1, 1)), 245) << "the corners are white, not black";
    // (32, 32) lies inside the red square; the bound of 200 allows for JPEG loss.
    EXPECT_GT(qRed(written.pixel(32, 32)), 200);
}

TEST_F(TrayFolderTest, ImagesAlreadyInTheFormatYieldNothing)
{
    QImage photo(20, 20, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    const QUrl a = writeImage(QStringLiteral("j/a.jpg"), photo);
    const QUrl b = writeImage(QStringLiteral("j/b.jpeg"), photo);
    // Both .jpg and .jpeg count as already JPEG, so nothing is written and the folder still holds
    // just the two files.
    EXPECT_TRUE(performTrayJob(TrayJob::convert(TrayImageFormat::jpg), {a, b}, {}).isEmpty());
    EXPECT_EQ(entries(path(QStringLiteral("j"))).size(), 2);

    // With a.png taken, the PNG copy of a.jpg is named "a 2.png".
    write(QStringLiteral("j/a.png"), "taken");
    const QList<TrayOutput> png = performTrayJob(TrayJob::convert(TrayImageFormat::png), {a}, {});
    EXPECT_EQ(fileName(png.first().url), QStringLiteral("a 2.png"));
}

TEST_F(TrayFolderTest, ADamagedImageEndsTheConversionAfterTheEarlierOnes)
{
    const QUrl good = writeImage(QStringLiteral("d/good.png"), logoPicture());
    const QUrl bad = write(QStringLiteral("d/bad.png"), "not a png at all");
    const QUrl later = writeImage(QStringLiteral("d/later.png"), logoPicture());
    // good.png is converted before the damaged file throws, and later.png is never reached.
    EXPECT_THROW(performTrayJob(TrayJob::convert(TrayImageFormat::webp), {good, bad, later}, {}), TrayToolError);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("d/good.webp"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("d/bad.webp"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("d/later.webp"))));
}

TEST_F(TrayFolderTest, HeicPhotosBecomeJpeg)
{
    heif_encoder *encoder = nullptr;
    heif_context *context = heif_context_alloc();
    // Without an HEVC encoder the HEIC fixture can't be made, so the test is skipped rather than
    // failed.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        GTEST_SKIP() << "no HEVC encoder to make the fixture";
    }
    heif_image *image = nullptr;
    heif_image_create(64, 48, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, 64, 48, 8);
    int stride = 0;
    // Rows are addressed by the returned stride, which may be wider than 64 × 3 bytes.
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x)
            plane[y * stride + x] = uint8_t((x * 3 + y) & 0xff);
    ASSERT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code, heif_error_Ok);
    const QString heic = path(QStringLiteral("h/photo.heic"));
    QDir().mkpath(path(QStringLiteral("h")));
    ASSERT_EQ(heif_context_write_to_file(context, QFile::encodeName(heic).constData()).code, heif_error_Ok);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);

    const QList<TrayOutput> outputs =
        performTrayJob(TrayJob::convert(TrayImageFormat::jpg), {QUrl::fromLocalFile(heic)}, {});
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(fileName(outputs.first().url), QStringLiteral("photo.jpg"));
    // QImageReader::size reads only the dimensions, which must match the 64 × 48 fixture.
    EXPECT_EQ(QImageReader(outputs.first().url.toLocalFile()).size(), QSize(64, 48));
}

TEST_F(TrayFolderTest, CwebpRunsWithAbsolutePathsAndATimeOut)
{
    const QString log = path(QStringLiteral("cwebp.log"));
    // The fixture cwebp writes each argument it receives on its own line in this log.
    qputenv("CWEBP_LOG", QFile::encodeName(log));
    const QString tool = fixturePath(QStringLiteral("tray/tools/cwebp"));
    // A name that starts with '-' and holds a space must still arrive as one absolute-path
    // argument.
    const QUrl source = writeImage(QStringLiteral("w/-odd name.png"), logoPicture());
    const QString destination = path(QStringLiteral("w/out.webp"));
    TrayImages::runCwebp(tool, source.toLocalFile(), destination, 10);
    QFile recorded(log);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The exact argument list: quiet mode, quality 85, the source, then -o and the destination.
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"-quiet", "-q", "85", source.toLocalFile(), "-o", destination}));

    // CWEBP_MODE makes the fixture fail or hang; both must end in TrayToolError, the hang through
    // the 0.5-second limit.
    qputenv("CWEBP_MODE", "fail");
    EXPECT_THROW(TrayImages::runCwebp(tool, source.toLocalFile(), path(QStringLiteral("w/x.webp")), 10), TrayToolError);
    qputenv("CWEBP_MODE", "hang");
    EXPECT_THROW(TrayImages::runCwebp(tool, source.toLocalFile(), path(QStringLiteral("w/y.webp")), 0.5), TrayToolError);
    qunsetenv("CWEBP_MODE");
    EXPECT_THROW(TrayImages::runCwebp(QStringLiteral("cwebp"), source.toLocalFile(), destination, 10), TrayToolError)
        << "a relative tool path is refused";
}

TEST_F(TrayFolderTest, ImagesToPdfSkipsUnreadableImages)
{
    const QUrl a = writeImage(QStringLiteral("p/a.png"), logoPicture());
    const QUrl broken = write(QStringLiteral("p/broken.png"), "garbage");
    const QUrl c = writeImage(QStringLiteral("p/c.png"), logoPicture());
    // The broken image is skipped: three inputs give a two-page Immagini.pdf.
    const QList<TrayOutput> outputs = performTrayJob(TrayJob::convert(TrayImageFormat::pdf), {a, broken, c}, {});
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(fileName(outputs.first().url), QStringLiteral("Immagini.pdf"));
    EXPECT_EQ(TrayPdf::inspect(outputs.first().url.toLocalFile()).pageCount, 2);

    const QList<TrayOutput> single = performTrayJob(TrayJob::convert(TrayImageFormat::pdf), {a}, {});
    EXPECT_EQ(fileName(single.first().url), QStringLiteral("a.pdf"));
    // When no image at all can be read, the conversion throws instead of writing an empty PDF.
    EXPECT_THROW(TrayPdf::imagesToPDF({broken}), TrayToolError);
}

// A photo-like picture: smooth gradients with a little grain, as a scan has.
QImage scanPicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB888);
    // The seed starts a different noise sequence for each page.
    quint32 noise = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // One linear congruential step per pixel; the top three bits give a grain of 0 to 7.
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 29);
            // Red follows x, green y and blue x + y from a base of 64, all wrapping at 256; at x =
            // 899 red is 254 + grain, so a grain of 7 wraps it to 5.
            line[x * 3] = uchar((x * 255 / width + grain) & 0xff);
            line[x * 3 + 1] = uchar((y * 255 / height + grain) & 0xff);
            line[x * 3 + 2] = uchar(((x + y) * 127 / (width + height) + 64 + grain) & 0xff);
        }
    }
    return image;
}

// A PDF whose pages hold uncompressed-then-deflated pictures, as many scanners write them.
void writeImagePdf(const QString &file, int pages)
{
    QList<TrayPdf::PicturePage> list;
    for (int i = 0; i < pages; ++i) {
        const QImage picture = scanPicture(900, 1200, i);
        // Raw samples: written as a Flate stream by the writer below.
        list << TrayPdf::PicturePage{QByteArray(reinterpret_cast<const char *>(picture.constBits()),
                                                picture.sizeInBytes()),
                                     picture.size(), QSizeF(612, 792), false};
    }
    // With samplesAreRaw set, the bytes are treated as raw samples, as the comment above says.
    TrayPdf::writePicturePages(list, file, /*samplesAreRaw=*/true);
}

TEST_F(TrayFolderTest, AnImageHeavyPdfGetsAReducedCopyBesideIt)
{
    const QString source = path(QStringLiteral("s/Scan.pdf"));
    QDir().mkpath(path(QStringLiteral("s")));
    writeImagePdf(source, 2);
    TrayToolPaths tools = pdfTestTools();
    // Ghostscript points at nothing, so any reduced copy must come from the probe's path alone.
    tools.ghostscript = path(QStringLiteral("no-gs-here"));
    const QList<TrayOutput> outputs = performTrayJob(TrayJob::shrinkPDF(), {QUrl::fromLocalFile(source)}, tools);
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(fileName(outputs.first().url), QStringLiteral("Scan ridotto.pdf"));
    EXPECT_EQ(outputs.first().source, QUrl::fromLocalFile(source));
    // The copy must be under 95% of the original's size, the bound TrayPdf::accepts uses below.
    EXPECT_LT(double(TrayFiles::fileByteSize(outputs.first().url.toLocalFile())),
              0.95 * double(TrayFiles::fileByteSize(source)));
    EXPECT_EQ(TrayPdf::inspect(outputs.first().url.toLocalFile()).pageCount, 2);
    EXPECT_TRUE(temporaryLeftovers().isEmpty()) << "the candidate folder is gone";
}

// Rewrites the PDF locked with a user password.
void encrypt(const QString &file, const char *password)
{
    // The locked copy is written beside the file and then replaces it, since qpdf reads the source
    // while writing.
    const QString locked = file + QStringLiteral(".locked");
    {
        // Named: the writer keeps the file name's pointer until it writes.
        const QByteArray source = QFile::encodeName(file);
        const QByteArray destination = QFile::encodeName(locked);
        QPDF pdf;
        pdf.processFile(source.constData());
        QPDFWriter writer(pdf, destination.constData());
        // The same string serves as user and owner password.
        writer.setR6EncryptionParameters(password, password, true, true, true, true, true, true, qpdf_r3p_full, true);
        writer.write();
    }
    QFile::remove(file);
    QFile::rename(locked, file);
}

TEST_F(TrayFolderTest, APasswordPdfYieldsNothingAndLeavesNoCandidates)
{
    const QString source = path(QStringLiteral("pw/Secret.pdf"));
    QDir().mkpath(path(QStringLiteral("pw")));
    writeImagePdf(source, 1);
    encrypt(source, "segreto");
    // The in-process inspection must see the lock before the reduction is tried.
    EXPECT_TRUE(TrayPdf::inspect(source).locked);
    // A locked PDF yields no reduced copy; the check that follows shows no candidates are left
    // beside it either.
    EXPECT_FALSE(TrayPdf::reducePDF(QUrl::fromLocalFile(source), pdfTestTools()));
    EXPECT_EQ(entries(path(QStringLiteral("pw"))), QStringList{QStringLiteral("Secret.pdf")});
    EXPECT_TRUE(temporaryLeftovers().isEmpty());

    // A PDF cut off after its first object and an empty file: the shrink job yields nothing for
    // either and doesn't throw.
    const QUrl damaged = write(QStringLiteral("pw/Damaged.pdf"), "%PDF-1.7\n1 0 obj <<");
    const QUrl empty = write(QStringLiteral("pw/Empty.pdf"), "");
    EXPECT_TRUE(performTrayJob(TrayJob::shrinkPDF(), {damaged, empty}, pdfTestTools()).isEmpty());
}

TEST(TrayPdfRulesTest, ThresholdsOfTheReduction)
{
    struct Row
    {
        const char *name;
        qint64 best;
        qint64 source;
        bool triesScreen;
        bool accepted;
    };
    // The screen setting is tried only above 70% (700 of 1000 doesn't try it), and a result is
    // taken only below 95% (950 is refused).
    const Row rows[] = {{"sixtyPercent", 600, 1000, false, true},
                        {"seventyExactly", 700, 1000, false, true},
                        {"eightyPercent", 800, 1000, true, true},
                        {"ninetyFour", 940, 1000, true, true},
                        {"ninetyFiveExactly", 950, 1000, true, false},
                        {"ninetySix", 960, 1000, true, false}};
    for (const Row &row : rows) {
        EXPECT_EQ(TrayPdf::triesScreenSetting(row.best, row.source), row.triesScreen) << row.name;
        EXPECT_EQ(TrayPdf::accepts(row.best, row.source), row.accepted) << row.name;
    }
    // Fields in the order opened, locked, page count, text length; 200 characters over 10 pages is
    // 20 a page.
    TrayPdf::Inspection scan{true, false, 10, 200};
    EXPECT_TRUE(TrayPdf::wantsPagePictures(scan)) << "20 characters a page";
    scan.textLength = 400;
    // 40 characters a page is already enough text to keep the pages as they are.
    EXPECT_FALSE(TrayPdf::wantsPagePictures(scan)) << "40 characters a page";
    scan.pageCount = 0;
    scan.textLength = 39;
    // With no pages the count is treated as one page, so 39 characters fall under the 40 that
    // would keep them.
    EXPECT_TRUE(TrayPdf::wantsPagePictures(scan)) << "no pages count as one";
}

TEST_F(TrayFolderTest, PagePicturesKeepEveryPageAndItsTurn)
{
    const QString source = path(QStringLiteral("r/Rotated.pdf"));
    QDir().mkpath(path(QStringLiteral("r")));
    writeImagePdf(source, 3);
    const QString pictures = path(QStringLiteral("r/pictures.pdf"));
    // Rendered at 150 in the probe with a 60-second limit.
    ASSERT_TRUE(TrayPdfProbe::rasterize(builtPdfProbe(), source, pictures, 150, 60)) << "rendered in the probe";
    QPdfDocument document;
    ASSERT_EQ(document.load(pictures), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 3);
    // The pictures keep the page size in points of 612 × 792.
    EXPECT_EQ(document.pagePointSize(0), QSizeF(612, 792));
}

TEST_F(TrayFolderTest, GhostscriptGetsAnArgumentListWithItsOutputNameEscaped)
{
    // A source name with '%' and a space.
    const QString source = path(QStringLiteral("g/100% done.pdf"));
    QDir().mkpath(path(QStringLiteral("g")));
    writeImagePdf(source, 1);
    const QString log = path(QStringLiteral("gs.log"));
    qputenv("GS_LOG", QFile::encodeName(log));
    // "%d" in Ghostscript's output file name means a page number, so it must reach gs doubled as
    // "%%d" (checked below).
    const QString destination = path(QStringLiteral("g/0%d.pdf"));
    EXPECT_TRUE(TrayPdf::ghostscriptReduce(fixturePath(QStringLiteral("tray/tools/gs")), source, destination, true, 10));
    QFile recorded(log);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(arguments.contains(QStringLiteral("-dSAFER")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("-dPDFSETTINGS=/screen")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("-sOutputFile=") + path(QStringLiteral("g/0%%d.pdf"))));
    // The source comes last, after -f, so a name like this is never read as an option.
    EXPECT_EQ(arguments.mid(arguments.size() - 2), (QStringList{"-f", source}));
    EXPECT_TRUE(QFileInfo::exists(destination));
}

TEST_F(TrayFolderTest, AJobOnTheWorkerAnswersOnTheMainThread)
{
    const QUrl a = write(QStringLiteral("m/a.txt"), "a");
    // The callback receives no list when the job threw, and a list of outputs otherwise.
    auto runner = TrayJobRunner::create();
    std::optional<std::optional<QList<TrayOutput>>> answer;
    Qt::HANDLE answeredOn = nullptr;
    runner->run(TrayJob::zipEach(), {a}, {}, [&](std::optional<QList<TrayOutput>> outputs) {
        answer = outputs;
        answeredOn = QThread::currentThreadId();
    });
    // run only queues the job: nothing has answered by the time it returns.
    EXPECT_FALSE(answer) << "nothing runs on the caller's thread";
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    // Results are posted back, so the callback runs on the thread that called run.
    EXPECT_EQ(answeredOn, QThread::currentThreadId());
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(answer->value().size(), 1);

    answer.reset();
    runner->run(TrayJob::zipAll(), {}, {}, [&](std::optional<QList<TrayOutput>> outputs) { answer = outputs; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    // zipAll of nothing throws on the worker, and the answer arrives empty instead.
    EXPECT_FALSE(answer->has_value()) << "a job that threw answers none";
}

} // namespace
