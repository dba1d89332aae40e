/*
 * Tests dropping onto the tray through TrayDropDelegate and TrayDropTarget: file drops, raw
 * contents saved as new files, size and count caps, how many times a drag source is read, and
 * where saved contents land when no folder is chosen. The fixture builds a NotchModel, a FileTray
 * and a delegate over the base fixture's scheduler and defaults, and points the tray's download
 * folder at a fresh "chosen" folder. A drop's files are checked on a worker, so any test that
 * expects dropped files calls waitForChecks before reading the tray. FetchedMimeData logs every
 * format read from it, so a test can count fetches from the dragging program.
 */
#include "TrayTesting.h"
#include "support/EventLoopLatency.h"

#include "Notch/Core/NotchModel.h"
#include "Tray/FileTray.h"
#include "Tray/TrayDropContents.h"
#include "Tray/TrayDropDelegate.h"
#include "Tray/TrayDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class TrayDropTest : public TrayFolderTest
{
protected:
    void SetUp() override
    {
        TrayFolderTest::SetUp();
        // The model supplies the drop zone that inZone aims at, and its trayRequested flag records
        // whether a drop asked for the tray card.
        model = std::make_unique<NotchModel>(NotchGeometry{QSizeF(185, 32), true, QSizeF(640, 300), 2.0}, nullptr,
                                             *scheduler);
        tray = std::make_unique<FileTray>(*scheduler);
        drop = std::make_unique<TrayDropDelegate>(*model, *tray, *defaults);
        // The folder must exist before it is set, since trayOutputFolder accepts only an existing
        // directory.
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("chosen"))));
        defaults->set(QStringLiteral("trayDownloadFolder"), path(QStringLiteral("chosen")));
    }
    void TearDown() override
    {
        // The delegate was built over the model, tray and defaults, so it is released first, then
        // tray and model, and the base fixture's teardown runs last.
        drop.reset();
        tray.reset();
        model.reset();
        TrayFolderTest::TearDown();
    }
    // The zone's centre is always inside it, so perform treats the drop as aimed at the tray.
    QPointF inZone() const { return model->dropZone().center(); }
    // A drop's files are looked at on a worker: a drop of one more (a marker file) after them
    // lands only once every drop before it has.
    void waitForChecks()
    {
        // The counter gives each marker its own name (marker-1.txt, marker-2.txt, …), so a marker
        // from an earlier call never collides with a new one.
        const QUrl marker = write(QStringLiteral("marker-%1.txt").arg(++markers), "m");
        tray->addDropped({marker});
        ASSERT_TRUE(QTest::qWaitFor([&] { return tray->urls().contains(marker); }, 10000));
        const auto item = std::find_if(tray->items().begin(), tray->items().end(),
                                       [&](const FileTray::Item &i) { return i.url == marker; });
        // The marker is removed again so trayPaths shows only what the test dropped; the wait
        // above guarantees find_if hits.
        tray->remove(item->id);
    }
    int markers = 0;
    QStringList trayPaths() const
    {
        QStringList paths;
        // Local paths in the tray's own order, so comparisons check order as well as content.
        for (const QUrl &url : tray->urls())
            paths << url.toLocalFile();
        return paths;
    }

    std::unique_ptr<NotchModel> model;
    std::unique_ptr<FileTray> tray;
    std::unique_ptr<TrayDropDelegate> drop;
};

// A drag's data as another program offers it: every read is a fetch from that program.
class FetchedMimeData final : public QMimeData
{
public:
    explicit FetchedMimeData(QByteArray uriList) : m_uriList(std::move(uriList)) {}
    // Two formats are advertised, but only text/uri-list carries bytes; text/plain yields an empty
    // array.
    QStringList formats() const override { return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }
    // Mutable because retrieveData is const; each call appends the requested type, so the list's
    // length is the number of fetches.
    mutable QStringList fetched;

protected:
    // Nothing is stored through setData, so QMimeData routes every read, including urls(), here.
    QVariant retrieveData(const QString &type, QMetaType) const override
    {
        fetched << type;
        return type == QLatin1String("text/uri-list") ? m_uriList : QByteArray();
    }

private:
    QByteArray m_uriList;
};

// Builds a text/x-moz-url payload: the address, a newline, then a title, as raw UTF-16 units of
// two bytes each in host byte order.
QByteArray mozUrl(const QString &address)
{
    const QString text = address + QStringLiteral("\nTitolo");
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

TEST_F(TrayDropTest, HostileDropsAddExactlyTheFilesThatAreThere)
{
    struct Case
    {
        const char *name;
        std::function<QList<QUrl>()> offered;
        std::function<QStringList()> expected;
        bool taken;
    };
    // Each case runs on a cleared tray; "taken" is what perform must return, and "expected" is the
    // tray's paths afterwards.
    const QList<Case> cases{
        {"fifty files, in order",
         [&] {
             QList<QUrl> urls;
             for (int i = 0; i < 50; ++i)
                 urls << write(QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "x");
             return urls;
         },
         [&] {
             QStringList paths;
             for (int i = 0; i < 50; ++i)
                 paths << path(QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0')));
             return paths;
         },
         true},
        {"a folder",
         [&] {
             write(QStringLiteral("Progetto/a.txt"), "x");
             // The folder is offered as one address and must stay one tray entry, not be expanded
             // into its files.
             return QList<QUrl>{QUrl::fromLocalFile(path(QStringLiteral("Progetto")))};
         },
         [&] { return QStringList{path(QStringLiteral("Progetto"))}; }, true},
        {"a file that went away during the drag, beside one that stayed",
         [&] {
             const QUrl gone = write(QStringLiteral("gone.txt"), "x");
             const QUrl kept = write(QStringLiteral("kept.txt"), "x");
             // The file is deleted after its address is taken, so the drop offers a path that no
             // longer exists.
             QFile::remove(gone.toLocalFile());
             return QList<QUrl>{gone, kept};
         },
         [&] { return QStringList{path(QStringLiteral("kept.txt"))}; }, true},
        {"only a file that went away",
         [&] {
             const QUrl gone = write(QStringLiteral("gone2.txt"), "x");
             QFile::remove(gone.toLocalFile());
             return QList<QUrl>{gone};
         },
         [] { return QStringList{}; }, true},
        {"an address that is not a file", [] { return QList<QUrl>{QUrl(QStringLiteral("https://example.com/a.pdf"))}; },
         [] { return QStringList{}; }, false},
    };
    for (const Case &c : cases) {
        tray->clear();
        QMimeData data;
        data.setUrls(c.offered());
        EXPECT_EQ(drop->perform(inZone(), data), c.taken) << c.name;
        // Only a taken drop goes to the worker, so only then is there something to wait for.
        if (c.taken)
            waitForChecks();
        EXPECT_EQ(trayPaths(), c.expected()) << c.name;
    }
}

TEST_F(TrayDropTest, ContentsWithoutAFileAreSavedInTheTraysFolderUnderAFreeName)
{
    // The chosen folder already holds Tramonto.png, so the saved contents must take the next free
    // name.
    write(QStringLiteral("chosen/Tramonto.png"), "older");
    QMimeData data;
    data.setData(QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG picture"));
    data.setData(QStringLiteral("text/x-moz-url"), mozUrl(QStringLiteral("https://example.com/foto/Tramonto.png?w=2")));
    // The drop carries no file addresses, only image bytes and a source address.
    ASSERT_TRUE(drop->validate(data));
    ASSERT_TRUE(drop->perform(inZone(), data));

    // The source's last path segment without its query gives Tramonto.png, which is taken, so the
    // file becomes Tramonto 2.png.
    const QString saved = path(QStringLiteral("chosen/Tramonto 2.png"));
    // Saved contents are read straight after perform with no waitForChecks, so saving and adding
    // happen before perform returns.
    EXPECT_EQ(trayPaths(), QStringList{saved});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArrayLiteral("\x89PNG picture"));
    EXPECT_TRUE(model->trayRequested);
}

TEST_F(TrayDropTest, NamesForSavedContentsNeverLeaveTheFolder)
{
    struct Case
    {
        const char *type;
        const char *source;
        const char *name;
    };
    // The extension always follows the MIME type, not the source (a .jpg source saved as png
    // becomes .png); without a usable last segment a default name per type is used; encoded
    // slashes reduce to the final segment, and a leading dot and an encoded newline are dropped.
    const QList<Case> cases{
        {"image/png", "https://example.com/a/Gatto.jpg", "Gatto.png"},
        {"image/jpeg", "", "Immagine.jpg"},
        {"application/pdf", "https://example.com/", "Documento.pdf"},
        {"image/png", "https://example.com/..%2F..%2Fetc%2Fpasswd", "passwd.png"},
        {"image/png", "https://example.com/.hidden.png", "hidden.png"},
        {"image/png", "file:///tmp/%0Aline.png", "line.png"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(droppedContentsName(QString::fromLatin1(c.type), QString::fromLatin1(c.source)),
                  QString::fromLatin1(c.name))
            << c.source;
}

// Used to go wrong: every file of a drop was added on its own, each addition refreshing the whole
// pile and each thumbnail again, so 10,000 files held the main thread for minutes and were
// half-taken when the user gave up. A drop is now one change, looked at on a worker, and one
// larger than the tray holds is refused whole with a note.
TEST_F(TrayDropTest, ALargeDropIsOneChangeOffTheMainThreadAndATooLargeOneIsRefusedWhole)
{
    struct Case
    {
        const char *name;
        int files;
        bool taken;
    };
    // A drop of exactly maximumFiles is taken and one of 10,000 is refused; the second case relies
    // on the cap being below 10,000.
    const QList<Case> cases{{"as many files as the tray holds", FileTray::maximumFiles, true},
                            {"ten thousand files", 10000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tray->clear();
        // Each case writes into its own folder, named by its file count.
        const QString folder = QStringLiteral("drop%1/").arg(c.files);
        QList<QUrl> urls;
        QStringList expected;
        for (int i = 0; i < c.files; ++i) {
            // Pictures among them, so thumbnails arrive too.
            const QString name = folder + QStringLiteral("f%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(i % 10 ? "txt" : "png");
            // Pictures are written as real 4×4 images so the tray can make thumbnails of them.
            urls << (i % 10 ? write(name, "x") : writeImage(name, QImage(4, 4, QImage::Format_RGB32)));
            expected << path(name);
        }
        QMimeData data;
        data.setUrls(urls);
        QList<int> seenCounts;
        // Records the count at each itemsChanged, so the first entry shows whether any partial
        // state was ever published.
        const QMetaObject::Connection counting =
            QObject::connect(tray.get(), &FileTray::itemsChanged, tray.get(), [&] { seenCounts << tray->count(); });
        // Measures the longest event-loop stall from here to the check below, which must stay
        // under 0.1.
        EventLoopLatency latency;
        EXPECT_EQ(drop->perform(inZone(), data), c.taken);
        if (c.taken) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return tray->count() == c.files; }, 60000));
            EXPECT_EQ(trayPaths(), expected) << "all of them, in order";
            EXPECT_EQ(seenCounts.value(0), c.files) << "the pile never shows part of the drop";
            // One picture per ten files; the wait below lasts until that many items have previews.
            const int pictures = c.files / 10;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return std::count_if(tray->items().begin(), tray->items().end(),
                                         [](const FileTray::Item &item) { return item.isPreview; })
                        == pictures;
                },
                60000));
            EXPECT_EQ(tray->toolNote(), std::nullopt);
        } else {
            EXPECT_EQ(tray->count(), 0) << "not half-taken";
            // The number in the note is formatted with the current locale, as the tray formats it.
            EXPECT_EQ(tray->toolNote(), QStringLiteral("Troppi file: il vassoio ne tiene al massimo %1")
                                            .arg(QLocale().toString(FileTray::maximumFiles)));
            EXPECT_TRUE(model->trayRequested) << "the card is there to say so";
        }
        EXPECT_LT(latency.longest(), 0.1) << "the notch answers throughout";
        // The lambda captures this iteration's seenCounts by reference, so it must be disconnected
        // before that list goes out of scope.
        QObject::disconnect(counting);
    }
}

// Used to go wrong: the drop read again from the source the addresses its enter had read, each
// read a fetch from the dragging program on the main thread (seconds for ten thousand files).
TEST_F(TrayDropTest, ADragsAddressesAreFetchedOnceFromItsEnterToItsDrop)
{
    const QUrl file = write(QStringLiteral("one.txt"), "x");
    // The source offers one address ending in CRLF, as a uri-list line does.
    FetchedMimeData source(file.toEncoded() + "\r\n");
    TrayDropTarget target(drop.get());
    // Events are sent synchronously, so isAccepted reflects the target's answer as soon as
    // sendEvent returns.
    const auto send = [&](QEvent &&event) {
        QCoreApplication::sendEvent(&target, &event);
        return event.isAccepted();
    };
    const QPointF at = inZone();
    const auto enter = [&] {
        return send(QDragEnterEvent(at.toPoint(), Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier));
    };

    // A drag that leaves and comes back is a new enter: what it offers is read again.
    ASSERT_TRUE(enter());
    // The leave drops whatever the first enter read, so the second enter must fetch again.
    send(QDragLeaveEvent());
    ASSERT_TRUE(enter());
    EXPECT_TRUE(send(QDragMoveEvent(at.toPoint(), Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier)));
    EXPECT_TRUE(send(QDropEvent(at, Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier)));
    // Exactly two reads: one per enter, with the move and the drop reusing the second; text/plain
    // is never fetched.
    EXPECT_EQ(source.fetched.join(QLatin1Char(' ')).toStdString(), "text/uri-list text/uri-list");
    waitForChecks();
    EXPECT_EQ(trayPaths(), QStringList{file.toLocalFile()});

    // The next drag's data is its own, not the last one's.
    source.fetched.clear();
    ASSERT_TRUE(enter());
    send(QDropEvent(at, Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier));
    // One read for the new drag's enter and drop, so nothing from the previous drag was reused.
    EXPECT_EQ(source.fetched.join(QLatin1Char(' ')).toStdString(), "text/uri-list");
}

// Used to go wrong: image bytes of any size were written in full (500 MB took 7.4 s and stayed).
TEST_F(TrayDropTest, ContentsLargerThanTheCapAreRefusedWithANote)
{
    QMimeData data;
    // One byte over the cap: validate still accepts it, since only perform checks size.
    data.setData(QStringLiteral("image/png"), QByteArray(TrayDropDelegate::maximumDroppedContentsBytes + 1, '\0'));
    ASSERT_TRUE(drop->validate(data));
    EXPECT_FALSE(drop->perform(inZone(), data));
    EXPECT_EQ(tray->count(), 0);
    // A refused save leaves nothing in the chosen folder and no temporary files.
    EXPECT_EQ(entries(path(QStringLiteral("chosen"))), QStringList{});
    EXPECT_EQ(temporaryLeftovers(), QStringList{});
    EXPECT_EQ(tray->toolNote(), QStringLiteral("Troppo grande: il vassoio salva al massimo 32 MB"));

    // setData replaces the earlier bytes for the same format, so this drop is exactly at the cap.
    data.setData(QStringLiteral("image/png"), QByteArray(TrayDropDelegate::maximumDroppedContentsBytes, '\0'));
    EXPECT_TRUE(drop->perform(inZone(), data)) << "up to the cap is taken";
    EXPECT_EQ(tray->count(), 1);
}

// Used to go wrong: without a chosen folder or Downloads, dropped contents went into
// "Quillanthor Vassoio" in the shared temporary folder, even one another user had made first.
TEST_F(TrayDropTest, ContentsWithNowhereElseToGoLandInThePrivateFolderNotTheSharedOne)
{
    // With no chosen folder and a HOME that has no Downloads, only the private work folder remains
    // as a destination.
    defaults->remove(QStringLiteral("trayDownloadFolder"));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(path(QStringLiteral("home-without-downloads"))));
    // A folder at the shared location, handed to another uid; it must still be empty afterwards.
    const QString shared = path(QStringLiteral("tmp/Quillanthor Vassoio"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 4242, 4242), 0);

    QMimeData data;
    data.setData(QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG picture"));
    const bool taken = drop->perform(inZone(), data);
    // HOME is restored before any assertion, since a failing ASSERT returns early and would leave
    // it changed for later tests.
    qputenv("HOME", oldHome);
    ASSERT_TRUE(taken);
    // The png contents land in the work folder under the default name for that type.
    EXPECT_EQ(trayPaths(), QStringList{workFolder() + QStringLiteral("/Immagine.png")});
    EXPECT_TRUE(entries(shared).isEmpty());
}
