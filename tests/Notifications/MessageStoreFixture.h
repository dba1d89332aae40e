#pragma once

#include "Notch/Core/CardFactories.h"
#include "Notifications/AppMessageReader.h"
#include "Platform/FixtureAppCatalog.h"
#include "Platform/HomePaths.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <memory>

// Builds fixture files through tests/tools/message_store_sim.py: the Messages, Mail, Outlook and
// WhatsApp stores in their real schemas, property lists, plain files. Fails the test when the
// tool reports an error.
void buildStoreFixture(const QJsonObject &command);
void buildStoreFixtures(const QJsonArray &commands);

// A fixture home (through `HomePaths`) on virtual time, an application catalog that knows
// Messages, and a direct reader on them.
class MessageStoreTest : public VirtualTimeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    double now() const { return scheduler->now().seconds(); }
    QString homePath(const QString &relative) const { return home + QLatin1Char('/') + relative; }
    QString chatDatabase() const { return AppMessageReader::messagesStorePath(); }
    QString mailDatabase(int version = 10) const;
    QString outlookDatabase(const QString &profile = QStringLiteral("Main Profile")) const;

    // Builds chat.db from `command` (its "cmd" and "path" are filled in).
    void buildMessages(QJsonObject command);
    void buildMail(QJsonObject command, int version = 10);
    void buildOutlook(QJsonObject command, const QString &profile = QStringLiteral("Main Profile"));
    void buildWhatsApp(QJsonObject command);
    // A file of `size` bytes at `path`.
    void writeFile(const QString &path, qint64 size);

    QString home;
    FixtureAppCatalog catalog;
    std::unique_ptr<AppLookup> lookup;
    std::unique_ptr<AppMessageReader> reader;
};
