#include "TrayTesting.h"

#include "Notch/Core/NotchModel.h"
#include "Tray/FileTray.h"
#include "Tray/TrayDropContents.h"
#include "Tray/TrayDropDelegate.h"

#include <QMimeData>

namespace {

class TrayDropTest : public TrayFolderTest
{
protected:
    void SetUp() override
    {
        TrayFolderTest::SetUp();
        model = std::make_unique<NotchModel>(NotchGeometry{QSizeF(185, 32), true, QSizeF(640, 300), 2.0}, nullptr,
                                             *scheduler);
        tray = std::make_unique<FileTray>(*scheduler);
        drop = std::make_unique<TrayDropDelegate>(*model, *tray, *defaults);
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("chosen"))));
        defaults->set(QStringLiteral("trayDownloadFolder"), path(QStringLiteral("chosen")));
    }
    void TearDown() override
    {
        drop.reset();
        tray.reset();
        model.reset();
        TrayFolderTest::TearDown();
    }
    QPointF inZone() const { return model->dropZone().center(); }
    QStringList trayPaths() const
    {
        QStringList paths;
        for (const QUrl &url : tray->urls())
            paths << url.toLocalFile();
        return paths;
    }

    std::unique_ptr<NotchModel> model;
    std::unique_ptr<FileTray> tray;
    std::unique_ptr<TrayDropDelegate> drop;
};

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
             return QList<QUrl>{QUrl::fromLocalFile(path(QStringLiteral("Progetto")))};
         },
         [&] { return QStringList{path(QStringLiteral("Progetto"))}; }, true},
        {"a file that went away during the drag, beside one that stayed",
         [&] {
             const QUrl gone = write(QStringLiteral("gone.txt"), "x");
             const QUrl kept = write(QStringLiteral("kept.txt"), "x");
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
         [] { return QStringList{}; }, false},
        {"an address that is not a file", [] { return QList<QUrl>{QUrl(QStringLiteral("https://example.com/a.pdf"))}; },
         [] { return QStringList{}; }, false},
    };
    for (const Case &c : cases) {
        tray->clear();
        QMimeData data;
        data.setUrls(c.offered());
        EXPECT_EQ(drop->perform(inZone(), data), c.taken) << c.name;
        EXPECT_EQ(trayPaths(), c.expected()) << c.name;
    }
}

TEST_F(TrayDropTest, ContentsWithoutAFileAreSavedInTheTraysFolderUnderAFreeName)
{
    write(QStringLiteral("chosen/Tramonto.png"), "older");
    QMimeData data;
    data.setData(QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG picture"));
    data.setData(QStringLiteral("text/x-moz-url"), mozUrl(QStringLiteral("https://example.com/foto/Tramonto.png?w=2")));
    ASSERT_TRUE(drop->validate(data));
    ASSERT_TRUE(drop->perform(inZone(), data));

    const QString saved = path(QStringLiteral("chosen/Tramonto 2.png"));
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
