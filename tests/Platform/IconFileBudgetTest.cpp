#include "Platform/IconTheme.h"
#include "support/EventLoopLatency.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString iconBudgetWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The drawing a hostile sender named: tens of thousands of translucent circles (3.9 MB).
QByteArray iconBudgetHeavySvg(int circles)
{
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512">)";
    for (int i = 0; i < circles; ++i)
        svg += QByteArray(R"(<circle cx=")") + QByteArray::number(i % 512) + R"(" cy=")"
            + QByteArray::number((i * 7) % 512) + R"(" r="200" fill="#3060c0" fill-opacity="0.01"/>)";
    return svg + "</svg>";
}

QByteArray iconBudgetSvg(const char *colour)
{
    return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill=")")
        + colour + R"("/></svg>)";
}

QImage iconBudgetReadWhenDrawn(const QString &path)
{
    QImage image;
    (void)QTest::qWaitFor(
        [&] {
            image = IconTheme::readImage(path, 128);
            return !image.isNull();
        },
        20000);
    return image;
}

} // namespace

// Used to go wrong: a notification naming a 3.9 MB drawing of 64,000 circles as its icon froze
// the main thread 13.5 s, at every notification, and a 5600 × 5600 picture was decoded whole.
// Such files are refused before drawing, every file is drawn on a worker, and the main thread
// waits for it only a few milliseconds.
TEST(IconFileBudget, HostileIconFilesNeverHoldTheMainThread)
{
    QTemporaryDir folder;
    QImage huge(5600, 5600, QImage::Format_RGB32);
    huge.fill(Qt::darkMagenta);
    ASSERT_TRUE(huge.save(folder.filePath(QStringLiteral("huge.png"))));
    huge = QImage();
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"a drawing of 64,000 circles",
         iconBudgetWrite(folder.filePath(QStringLiteral("circles.svg")), iconBudgetHeavySvg(64000))},
        {"a drawing just past the element budget",
         iconBudgetWrite(folder.filePath(QStringLiteral("many.svg")), iconBudgetHeavySvg(IconTheme::mostSvgElements))},
        {"a 5600 x 5600 picture", folder.filePath(QStringLiteral("huge.png"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventLoopLatency latency;
        // Every notification asks again, as the card road does.
        for (int notification = 0; notification < 5; ++notification)
            EXPECT_TRUE(IconTheme::readImage(c.path, 128).isNull());
        EXPECT_LT(latency.longest(), 0.05) << "the main thread is never held";
        EXPECT_TRUE(IconTheme::drawImage(c.path, 128).isNull()) << "refused, not merely late";
    }
}

TEST(IconFileBudget, AFileIconIsDrawnOnceAndKeptUntilTheFileChanges)
{
    QTemporaryDir folder;
    const QString path = iconBudgetWrite(folder.filePath(QStringLiteral("app.svg")), iconBudgetSvg("#ff0000"));
    const QImage first = iconBudgetReadWhenDrawn(path);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(128, 128));
    EXPECT_EQ(first.pixelColor(64, 64), QColor(Qt::red));
    EXPECT_EQ(IconTheme::readImage(path, 128).cacheKey(), first.cacheKey()) << "kept, not drawn again";

    iconBudgetWrite(path, iconBudgetSvg("#0000ff") + "\n<!-- changed -->");
    const QImage changed = iconBudgetReadWhenDrawn(path);
    ASSERT_FALSE(changed.isNull());
    EXPECT_EQ(changed.pixelColor(64, 64), QColor(Qt::blue)) << "a changed file is drawn again";
}
