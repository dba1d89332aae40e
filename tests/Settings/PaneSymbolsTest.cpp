#include "Platform/SymbolCatalog.h"
#include "Settings/SettingsKit.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Every symbol a settings pane names for a row, a search field or a menu exists in the catalogue
// (as the row draws it: the outline when there is one), so no row shows a blank icon. The
// Bluetooth rune is drawn by the row itself.
TEST(PaneSymbolsTest, EveryRowSymbolOfThePanesIsInTheCatalogue)
{
    const QStringList panes = {
        "NotificationSettings", "DeviceSettings",  "GeneralSettings", "AppearanceSettings", "TraySettings",
        "FeedbackSettings",     "UpdateSettings",  "PrivacySettings", "HUDSettings",        "AIToolsSettings",
        "StartupSettings",      "LanguageSettings", "AppSearchRow",   "NotificationAppRow", "PriorityRow"};
    const QRegularExpression named(QStringLiteral(R"re((?:icon|symbol|name):\s*"([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re"));
    int seen = 0;
    for (const QString &pane : panes) {
        QFile file(QStringLiteral(":/Quillanthor/%1.qml").arg(pane));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pane.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = named.globalMatch(source); match.hasNext();) {
            const QString symbol = match.next().captured(1);
            if (symbol == QLatin1String("custom.bluetooth") || !symbol.contains(QLatin1Char('.')))
                continue;
            ++seen;
            EXPECT_TRUE(SymbolCatalog::shared().exists(SettingsKit::rowSymbol(symbol)))
                << pane.toStdString() << ": " << symbol.toStdString();
        }
    }
    EXPECT_GT(seen, 30);
    for (const char *symbol : {"magnifyingglass", "xmark.circle.fill", "paperplane.fill"})
        EXPECT_TRUE(SymbolCatalog::shared().exists(QString::fromLatin1(symbol))) << symbol;
}

} // namespace
