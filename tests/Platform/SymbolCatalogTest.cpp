/*
 * Checks SymbolCatalog::shared(): shipped symbols, tinted drawing, the refusal of unknown or
 * path-like names, the fallback through an icon theme written to a temporary folder, and symbols
 * drawn in code. Shipped symbols are found by exact name and resolve to a qrc URL whose path
 * exists as a ":" resource. Other names go through a table into the current icon theme, or are
 * drawn by the catalogue itself. The theme fixture changes Qt's process-wide icon theme and
 * restores it in TearDown.
 */
#include "Platform/SymbolCatalog.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include <string>

namespace {

TEST(SymbolCatalog, ShipsTheSymbolsOfTheFirstCards)
{
    const SymbolCatalog &symbols = SymbolCatalog::shared();
    // Each name must appear in shippedNames() with a qrc source. Prefixing the URL's path with ":"
    // checks that the resource really exists.
    for (const char *name : {"bell.fill", "app.fill", "app.dashed", "sparkle", "sparkles", "checkmark.circle.fill",
                             "drop.fill", "message.fill", "envelope.fill", "music.note", "video.fill"}) {
        const QString symbol = QString::fromLatin1(name);
        EXPECT_TRUE(symbols.exists(symbol)) << name;
        EXPECT_TRUE(symbols.shippedNames().contains(symbol)) << name;
        EXPECT_EQ(symbols.shippedSource(symbol).scheme(), QStringLiteral("qrc")) << name;
        EXPECT_TRUE(QFile::exists(QLatin1Char(':') + symbols.shippedSource(symbol).path())) << name;
    }
}

TEST(SymbolCatalog, DrawsAShippedSymbolInItsTint)
{
    const QImage bell = SymbolCatalog::shared().image(QStringLiteral("bell.fill"), QSize(48, 48), Qt::red);
    ASSERT_EQ(bell.size(), QSize(48, 48));
    // The centre lies inside the bell's shape and must be exactly the tint; the corner must be
    // fully transparent.
    EXPECT_EQ(bell.pixelColor(24, 24), QColor(Qt::red)); // inside the bell
    EXPECT_EQ(bell.pixelColor(1, 1).alpha(), 0);         // the corner stays clear

    // Without a tint the symbol keeps the colours of its file; at (12,16) this one is opaque
    // black.
    const QImage plain = SymbolCatalog::shared().image(QStringLiteral("drop.fill"), QSize(24, 24));
    EXPECT_EQ(plain.pixelColor(12, 16), QColor(Qt::black)); // drawn as shipped without a tint
}

struct UnknownName
{
    std::string name;
    QString symbol;
};

class SymbolCatalogUnknown : public ::testing::TestWithParam<UnknownName>
{};

// For a name the catalogue lacks, every accessor gives its empty value: a null icon, a null image
// and an empty source URL.
TEST_P(SymbolCatalogUnknown, DoesNotExistAndDrawsNothing)
{
    const SymbolCatalog &symbols = SymbolCatalog::shared();
    const QString symbol = GetParam().symbol;
    EXPECT_FALSE(symbols.exists(symbol));
    EXPECT_TRUE(symbols.icon(symbol).isNull());
    EXPECT_TRUE(symbols.image(symbol, QSize(16, 16)).isNull());
    EXPECT_TRUE(symbols.shippedSource(symbol).isEmpty());
}

// The third argument names each instance after its case. The cases are a made-up name, the empty
// string, a shipped name in other letter case, a relative path leading out of the symbol folder,
// and a shipped name with a file extension.
INSTANTIATE_TEST_SUITE_P(Cases, SymbolCatalogUnknown,
                         ::testing::Values(UnknownName{"unknownName", QStringLiteral("no.such.symbol")},
                                           UnknownName{"empty", QString()},
                                           UnknownName{"caseMatters", QStringLiteral("Bell.Fill")},
                                           UnknownName{"pathOutOfTheFolder", QStringLiteral("../../NotchBlank.qml")},
                                           UnknownName{"fileNameWithExtension", QStringLiteral("bell.fill.svg")}),
                         [](const auto &info) { return info.param.name; });

// The theme fallback: a symbol we don't ship exists exactly when the icon theme has the icon
// our table names for it.
class SymbolCatalogTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(themes.isValid());
        savedSearchPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        // Writes a minimal icon theme called Scratch with one scalable folder, and a 16×16 green
        // PNG under the theme name the table gives for keyboard.
        const QString theme = themes.filePath(QStringLiteral("Scratch"));
        QDir().mkpath(theme + QStringLiteral("/symbolic/status"));
        QFile index(theme + QStringLiteral("/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Scratch\nDirectories=symbolic/status\n\n"
                    "[symbolic/status]\nSize=16\nType=Scalable\nMinSize=8\nMaxSize=512\n");
        index.close();
        QImage volume(16, 16, QImage::Format_ARGB32);
        volume.fill(Qt::green);
        ASSERT_TRUE(volume.save(theme + QStringLiteral("/symbolic/status/input-keyboard-symbolic.png")));
        // Qt's theme settings are global, so the old ones were saved above and TearDown puts them
        // back.
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("Scratch"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(savedSearchPaths);
        QIcon::setThemeName(savedTheme);
    }

    QTemporaryDir themes;
    QStringList savedSearchPaths;
    QString savedTheme;
};

TEST_F(SymbolCatalogTheme, FallsBackToTheIconThemeThroughItsTable)
{
    const SymbolCatalog &symbols = SymbolCatalog::shared();
    // themeName maps a symbol to its theme icon name, and exists() then asks the current theme for
    // that name.
    EXPECT_EQ(SymbolCatalog::themeName(QStringLiteral("keyboard")), QStringLiteral("input-keyboard-symbolic"));
    EXPECT_TRUE(symbols.exists(QStringLiteral("keyboard")));
    EXPECT_TRUE(symbols.shippedSource(QStringLiteral("keyboard")).isEmpty());
    const QImage keyboard = symbols.image(QStringLiteral("keyboard"), QSize(16, 16), Qt::white);
    ASSERT_FALSE(keyboard.isNull());
    // The green file is repainted in the tint, so its centre reads white, not green.
    EXPECT_EQ(keyboard.pixelColor(8, 8), QColor(Qt::white));

    // In the table, but this theme lacks the icon.
    EXPECT_FALSE(symbols.exists(QStringLiteral("person.2.fill")));
    EXPECT_TRUE(symbols.icon(QStringLiteral("person.2.fill")).isNull());
    // Not in the table: the theme's own names are not symbol names.
    EXPECT_FALSE(symbols.exists(QStringLiteral("input-keyboard-symbolic")));
}

// Symbols no icon file pictures are drawn by the catalogue itself, or by a close relative.
TEST(SymbolCatalog, DrawsItsOwnDrawingsAndRelativesWithoutATheme)
{
    const SymbolCatalog &symbols = SymbolCatalog::shared();
    for (const char *name : {"speaker.wave.2.fill", "speaker.slash.fill", "airpods.pro", "gearshape.fill"}) {
        const QString symbol = QString::fromLatin1(name);
        EXPECT_TRUE(symbols.exists(symbol)) << name;
        EXPECT_TRUE(symbols.shippedSource(symbol).isEmpty()) << name;
        const QImage image = symbols.image(symbol, QSize(48, 48), Qt::red);
        ASSERT_FALSE(image.isNull()) << name;
        // Counts exact-tint pixels. More than 48, one row's worth, shows the drawing isn't empty,
        // and the transparent corner shows it isn't a filled square.
        int drawn = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                drawn += image.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_GT(drawn, 48) << name;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << name;
    }
    // The speaker forms share a height and grow wider with each wave, as the HUD stacks them.
    const auto width = [&symbols](const char *name) {
        // The width each form takes within a common 240×240 bound; the last check confirms that
        // speaker.fill reaches the full 240 height.
        return symbols.icon(QString::fromLatin1(name)).actualSize(QSize(240, 240)).width();
    };
    EXPECT_LT(width("speaker.fill"), width("speaker.wave.1.fill"));
    EXPECT_LT(width("speaker.wave.1.fill"), width("speaker.wave.2.fill"));
    EXPECT_LT(width("speaker.wave.2.fill"), width("speaker.wave.3.fill"));
    EXPECT_EQ(symbols.icon(QStringLiteral("speaker.fill")).actualSize(QSize(240, 240)).height(), 240);
}

} // namespace
