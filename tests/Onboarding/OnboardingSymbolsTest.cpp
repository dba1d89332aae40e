#include "Onboarding/OnboardingFeature.h"
#include "Platform/SymbolCatalog.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The tour's rows and the demos name symbols the catalogue draws.
TEST(OnboardingSymbolsTest, TheToursAndTheDemosSymbolsAreInTheCatalogue)
{
    for (OnboardingFeature feature : OnboardingFeatures::all()) {
        const QString symbol = OnboardingFeatures::symbol(feature);
        // The desktop's icon theme draws these; it may be missing where the tests run.
        if (!SymbolCatalog::themeName(symbol).isEmpty())
            continue;
        EXPECT_TRUE(SymbolCatalog::shared().exists(symbol)) << symbol.toStdString();
    }
    const QRegularExpression named(QStringLiteral(R"re((?:symbol|name):\s*"([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re"));
    for (const char *view : {"DemoTray", "DemoCard", "PermissionIcon", "OnboardingGuide", "DoneStep", "OnbButton"}) {
        QFile file(QStringLiteral(":/Quillanthor/%1.qml").arg(QLatin1String(view)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << view;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = named.globalMatch(source); match.hasNext();) {
            const QString symbol = match.next().captured(1);
            EXPECT_TRUE(SymbolCatalog::shared().exists(symbol)) << view << ": " << symbol.toStdString();
        }
    }
}

} // namespace
