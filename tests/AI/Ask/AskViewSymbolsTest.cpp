/*
 * Reads the QML sources of the ask card, question panel and button views from the resources,
 * collects every quoted symbol or name value shaped like a dotted lowercase symbol, and checks
 * each exists in the shared symbol catalogue. A final check makes sure three known symbols were
 * seen, so the pattern still matches how the views name them.
 */
#include "Platform/SymbolCatalog.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The ask card's and the question panel's buttons name symbols the catalogue draws, so none is
// an empty circle.
TEST(AskViewSymbolsTest, EveryButtonSymbolOfTheAskViewsIsInTheCatalogue)
{
    // Captures the quoted value after symbol: or name:, for example name: "chevron.up" gives
    // chevron.up.
    const QRegularExpression named(QStringLiteral(R"re((?:symbol|name):\s*"([a-z][a-z0-9]*(?:\.[a-z0-9]+)*)")re"));
    QStringList seen;
    for (const char *view : {"AIAskCard", "AIQuestionPanel", "AIQuestionOtherRow", "AIQuestionRow", "AskButton",
                             "AISendButton"}) {
        QFile file(QStringLiteral(":/Quillanthor/%1.qml").arg(QLatin1String(view)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << view;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = named.globalMatch(source); match.hasNext();) {
            const QString symbol = match.next().captured(1);
            seen << symbol;
            EXPECT_TRUE(SymbolCatalog::shared().exists(symbol)) << view << ": " << symbol.toStdString();
        }
    }
    for (const char *symbol : {"terminal", "chevron.up", "pencil"})
        EXPECT_TRUE(seen.contains(QLatin1String(symbol))) << symbol;
}

} // namespace
