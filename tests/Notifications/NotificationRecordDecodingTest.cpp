/*
 * Tests how record blobs are decoded. decodeRecord takes a property-list blob and an optional row
 * application identifier and builds a card with title, subtitle, body, app name and icon, or
 * returns nothing when no text is left. decodeDate reads the record's own date, and rowAge grades
 * a date against now into three flags. dedupKey, sourceKey and contentSignature derive keys from
 * the decoded content, and describeRecord lists keys but never their values. InstalledAppsTest
 * shares a catalog through AppCatalog::setShared and must clear it again in TearDown.
 */
#include "Notifications/NotificationRecordDecoding.h"
#include "PlistBlob.h"
#include "Platform/FixtureAppCatalog.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A fixed decode time that every decoded card is expected to carry as its date.
const Date decodedAt(800000000.0);

// A null QString leaves its key out, while an empty one inserts empty text, so the cases can tell
// a missing field from an empty one.
QVariantMap request(const QString &title, const QString &subtitle, const QString &body)
{
    QVariantMap r;
    if (!title.isNull())
        r.insert(QStringLiteral("titl"), title);
    if (!subtitle.isNull())
        r.insert(QStringLiteral("subt"), subtitle);
    if (!body.isNull())
        r.insert(QStringLiteral("body"), body);
    return r;
}

// The request at `depth` (the top level is depth 0), inside alternating arrays and dictionaries.
QByteArray nestedRequest(int depth)
{
    // The loop wraps the request depth-1 times, and the top dictionary's "wrap" key adds one more
    // level. For depth 5 the request sits under four wrappers plus the top.
    QVariant inner = request(QStringLiteral("Profondo"), QString(), QStringLiteral("testo"));
    for (int level = 0; level < depth - 1; ++level) {
        // Even levels wrap in a one-element list and odd levels in a one-key dictionary, so arrays
        // and dictionaries alternate.
        if (level % 2 == 0)
            inner = QVariantList{inner};
        else
            inner = QVariantMap{{QStringLiteral("k%1").arg(level), inner}};
    }
    return plistBlob(
        QVariantMap{{QStringLiteral("app"), QStringLiteral("com.example.deep")}, {QStringLiteral("wrap"), inner}});
}

QByteArray readFixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("notifications/") + name));
    // EXPECT rather than ASSERT, because a GoogleTest ASSERT needs a void function; a failed open
    // returns empty bytes and the later checks fail.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

} // namespace

TEST(NotificationRecordDecoding, CombinesTitleSubtitleAndBody)
{
    struct Case
    {
        const char *name;
        QVariantMap req;
        QString title, subtitleField, body;
    };
    // The subtitle prefixes the body with " · ". An empty title takes the subtitle, which then is
    // not repeated in the body. A leading "+…: " sender id is stripped from the body.
    const std::vector<Case> cases = {
        {"title, subtitle and body", request("Marco", "Gruppo", "Ci sei?"), "Marco", "Gruppo", "Gruppo · Ci sei?"},
        {"empty title takes the subtitle", request("", "Gruppo", "Ci sei?"), "Gruppo", "Gruppo", "Ci sei?"},
        {"body only", request(QString(), QString(), "Solo corpo"), "", "", "Solo corpo"},
        {"raw sender id dropped", request("Anna", QString(), "+AbCdEfGhIjKlMnOpQrSt: arrivo"), "Anna", "", "arrivo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The request goes under "req" next to "app", the shape decodeRecord reads.
        const QByteArray blob = plistBlob(QVariantMap{{"app", "com.example.chat"}, {"req", c.req}});
        const auto record = decodeRecord(blob, QStringLiteral("com.example.chat"), decodedAt);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->title, c.title);
        EXPECT_EQ(record->subtitle, c.subtitleField);
        EXPECT_EQ(record->body, c.body);
        EXPECT_EQ(record->date, decodedAt);
        EXPECT_EQ(record->kind, NotchNotification::Kind::standard);
        EXPECT_EQ(record->stackCount, 1);
        EXPECT_FALSE(record->url);
        EXPECT_TRUE(record->stackHistory.isEmpty());
    }
}

TEST(NotificationRecordDecoding, GivesNoRecordWithoutAnyText)
{
    // The sixth case puts the request six containers down, one more than the next test accepts, so
    // the depth limit lies between five and six.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"all three empty", plistBlob(QVariantMap{{"app", "com.x"}, {"req", request("", "", "")}})},
        {"body emptied by the sender clean-up",
         plistBlob(QVariantMap{{"app", "com.x"}, {"req", request(QString(), QString(), "+AbCdEfGhIjKlMnOpQrSt: ")}})},
        {"top level is an array", plistBlob(QVariantList{request("a", "b", "c")})},
        {"not a property list", QByteArray("definitely not a plist")},
        {"empty blob", QByteArray()},
        {"request six containers down", nestedRequest(6)},
    };
    for (const auto &[name, blob] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeRecord(blob, QStringLiteral("com.x"), decodedAt));
    }
    // A missing blob also gives no record.
    EXPECT_FALSE(decodeRecord(std::nullopt, QStringLiteral("com.x"), decodedAt));
}

TEST(NotificationRecordDecoding, FindsARequestFiveContainersDown)
{
    // Without a row identifier the record still decodes from the blob alone.
    const auto record = decodeRecord(nestedRequest(5), std::nullopt, decodedAt);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->title, QStringLiteral("Profondo"));
    EXPECT_EQ(record->body, QStringLiteral("testo"));
}

TEST(NotificationRecordDecoding, NamesTheSenderWhenNoApplicationIsInstalled)
{
    struct Case
    {
        const char *name;
        QString blobApp;
        std::optional<QString> rowApp;
        std::optional<QString> bundle;
        QString appName;
        QString symbol;
        QColor tint;
    };
    // The gray bell's tint for senders that have no installed application.
    const QColor gray(142, 142, 147);
    // With no catalog, the bundle is the blob's "app" if present, otherwise the row's, and the
    // name is that identifier, or "Notifica" when there is neither. System-centre sources and
    // known system services get their own name and symbol with a white tint. An unknown
    // system-centre source gets "Sistema" and the bell.
    const std::vector<Case> cases = {
        {"neither installed: the record's own app", "com.example.nothere", QStringLiteral("com.example.row"),
         QStringLiteral("com.example.nothere"), "com.example.nothere", "bell.fill", gray},
        {"no app key and no row identifier", QString(), std::nullopt, std::nullopt, "Notifica", "bell.fill", gray},
        {"row identifier only", QString(), QStringLiteral("com.example.row"), QStringLiteral("com.example.row"),
         "com.example.row", "bell.fill", gray},
        {"system centre source", "_SYSTEM_CENTER_:com.apple.sharingd", std::nullopt,
         QStringLiteral("_SYSTEM_CENTER_:com.apple.sharingd"), "AirDrop", "airdrop", QColor(Qt::white)},
        {"unrecognised system centre source", "_SYSTEM_CENTER_:com.apple.mystery", std::nullopt,
         QStringLiteral("_SYSTEM_CENTER_:com.apple.mystery"), "Sistema", "bell.fill", QColor(Qt::white)},
        {"known system service", "com.apple.BluetoothUIServer", std::nullopt,
         QStringLiteral("com.apple.BluetoothUIServer"), "Bluetooth", "dot.radiowaves.left.and.right",
         QColor(Qt::white)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap top{{"req", request("Titolo", QString(), "Corpo")}};
        // An empty blobApp leaves the "app" key out entirely.
        if (!c.blobApp.isEmpty())
            top.insert("app", c.blobApp);
        const auto record = decodeRecord(plistBlob(top), c.rowApp, decodedAt);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->bundleIdentifier, c.bundle);
        EXPECT_EQ(record->appName, c.appName);
        const auto *symbol = record->icon.asSymbol();
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->name, c.symbol);
        EXPECT_EQ(symbol->tint, c.tint);
    }
}

TEST(NotificationRecordDecoding, ReadsTheSystemsOwnFormats)
{
    for (const char *name : {"record-binary.plist", "record-xml.plist"}) {
        SCOPED_TRACE(name);
        const QByteArray blob = readFixture(QString::fromLatin1(name));
        const auto record = decodeRecord(blob, QStringLiteral("com.example.chat"), decodedAt);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->title, QStringLiteral("Marco"));
        EXPECT_EQ(record->body, QStringLiteral("Gruppo calcetto · Ci vediamo alle 8?"));
        // The top-level keys and the request's keys are listed in sorted order, without any of
        // their values.
        EXPECT_EQ(describeRecord(blob),
                  QStringLiteral("chiavi: app,date,orig,req,srce,uuid | req: body,iden,subt,titl"));
    }
    // 2024-05-01 10:00:00.5 UTC; XML keeps whole seconds.
    EXPECT_DOUBLE_EQ(*decodeDate(readFixture(QStringLiteral("record-binary.plist"))), 736250400.5);
    // The XML fixture keeps only whole seconds, so the half second is lost.
    EXPECT_DOUBLE_EQ(*decodeDate(readFixture(QStringLiteral("record-xml.plist"))), 736250400.0);
}

TEST(NotificationRecordDecoding, ReadsTheRecordsOwnDate)
{
    // recordBlob's fifth argument sets the date. Integer dates are read as doubles, while a text
    // date, a missing date, garbage or no blob give no date.
    EXPECT_DOUBLE_EQ(*decodeDate(recordBlob("com.x", "t", "", "b", 700000000.25)), 700000000.25);
    EXPECT_DOUBLE_EQ(*decodeDate(plistBlob(QVariantMap{{"date", 12345.5}})), 12345.5);
    EXPECT_DOUBLE_EQ(*decodeDate(plistBlob(QVariantMap{{"date", qint64(42)}})), 42.0);
    EXPECT_FALSE(decodeDate(plistBlob(QVariantMap{{"date", "ieri"}})));
    EXPECT_FALSE(decodeDate(plistBlob(QVariantMap{{"app", "com.x"}})));
    EXPECT_FALSE(decodeDate(QByteArray("garbage")));
    EXPECT_FALSE(decodeDate(std::nullopt));
}

TEST(NotificationRecordDecoding, ClassesARowsAge)
{
    const double now = 800000000.0;
    struct Case
    {
        const char *name;
        double date;
        RowAge age;
    };
    // The first flag is false for a date 3650 or more days old, for a date a day ahead, and for 0
    // or NaN. The second flag fails only for a plausible date older than 600 s, so 660 s fails it.
    // The third flag holds up to 119 s and fails at 120.
    const std::vector<Case> cases = {
        {"no date", 0, {false, true, false}},
        {"twenty years old", now - 20 * 365.25 * 86400, {false, true, false}},
        {"exactly 3650 days old", now - 315360000.0, {false, true, false}},
        {"a day ahead", now + 86400, {false, true, false}},
        {"thirty seconds ahead", now + 30, {true, true, true}},
        {"just now", now, {true, true, true}},
        {"119 s old", now - 119, {true, true, true}},
        {"120 s old", now - 120, {true, true, false}},
        {"600 s old", now - 600, {true, true, false}},
        {"eleven minutes old", now - 660, {true, false, false}},
        {"not a number", std::nan(""), {false, true, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowAge(c.date, now), c.age);
    }
}

TEST(NotificationRecordDecoding, KeysForWithdrawalAndDuplicates)
{
    // Two records differ only in the case of their bundle identifier; both have a padded title and
    // a body ending in a newline.
    const auto lower = decodeRecord(recordBlob("com.example.chat", " Anna ", "", "ciao\n"), std::nullopt, decodedAt);
    const auto upper = decodeRecord(recordBlob("com.Example.Chat", " Anna ", "", "ciao\n"), std::nullopt, decodedAt);
    ASSERT_TRUE(lower && upper);
    // dedupKey keeps case, spaces and the newline, as bundle|title|body. sourceKey lowercases the
    // bundle and trims title and body, so both records share one source key.
    EXPECT_NE(dedupKey(*lower, "?"), dedupKey(*upper, "?"));
    EXPECT_EQ(dedupKey(*lower, "?"), QStringLiteral("com.example.chat| Anna |ciao\n"));
    EXPECT_EQ(sourceKey(*lower), sourceKey(*upper));
    EXPECT_EQ(sourceKey(*lower).bundle, QStringLiteral("com.example.chat"));
    EXPECT_EQ(sourceKey(*lower).title, QStringLiteral("Anna"));
    EXPECT_EQ(sourceKey(*lower).body, QStringLiteral("ciao"));

    const auto anonymous = decodeRecord(recordBlob("", "t", "", "b"), std::nullopt, decodedAt);
    ASSERT_TRUE(anonymous);
    // Without an app, dedupKey uses its second argument as the bundle part, and sourceKey leaves
    // the bundle empty.
    EXPECT_EQ(dedupKey(*anonymous, "com.row"), QStringLiteral("com.row|t|b"));
    EXPECT_EQ(sourceKey(*anonymous).bundle, QString());
}

TEST(NotificationRecordDecoding, SignaturesFollowContentNotBytes)
{
    const NotificationRow row{1, QStringLiteral("com.x"), recordBlob("com.x", "t", "", "b", 700000000.0)};
    QVariantMap padded{{"app", "com.x"},
                       {"date", QVariant::fromValue(PlistDate{700000000.0})},
                       {"req", request("t", QString(), "b")},
                       {"uuid", QByteArray(64, 'u')}};
    // Same app, date and request as `row`, padded with a 64-byte uuid so the blob is larger.
    const NotificationRow sameContentMoreBytes{1, QStringLiteral("com.x"), plistBlob(padded)};
    const NotificationRow otherBody{1, QStringLiteral("com.x"), recordBlob("com.x", "t", "", "c", 700000000.0)};
    const NotificationRow undecodable{1, QStringLiteral("com.x"), QByteArray("xyz")};

    EXPECT_NE(row.data->size(), sameContentMoreBytes.data->size());
    EXPECT_EQ(contentSignature(row), contentSignature(sameContentMoreBytes));
    EXPECT_NE(contentSignature(row), contentSignature(otherBody));
    // An undecodable blob's signature is "?|", its byte count, then "|-": 3 here and 0 for a
    // missing blob.
    EXPECT_EQ(contentSignature(undecodable), QStringLiteral("?|3|-"));
    EXPECT_EQ(contentSignature(NotificationRow{2, std::nullopt, std::nullopt}), QStringLiteral("?|0|-"));
}

TEST(NotificationRecordDecoding, DescribesBlobsWithoutTheirTexts)
{
    struct Case
    {
        const char *name;
        std::optional<QByteArray> data;
        QString description;
    };
    // A blob that is not a plist is reported by its byte count. A request that is not a dictionary
    // shows "—". The secret texts of the last case never appear in the description.
    const std::vector<Case> cases = {
        {"no data", std::nullopt, "nessun dato"},
        {"not a plist", QByteArray("12345"), "5 byte, non è una plist"},
        {"array", plistBlob(QVariantList{1.0}), "plist non dizionario"},
        {"no req", plistBlob(QVariantMap{{"date", 1.0}, {"app", "x"}}), "chiavi: app,date | req: —"},
        {"req is text", plistBlob(QVariantMap{{"req", "x"}}), "chiavi: req | req: —"},
        {"with req", recordBlob("com.x", "segreto", "", "segretissimo"), "chiavi: app,req | req: body,titl"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describeRecord(c.data), c.description);
    }
}

class InstalledAppsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 16×16 icon filled green, so its pixel can identify the icon on the card later.
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::green);
        catalog.install(InstalledApp{QStringLiteral("com.example.Chat"), QStringLiteral("Chat.app"), icon});
        catalog.install(InstalledApp{QStringLiteral("com.example.noicon"), QStringLiteral("Senza icona"), QImage()});
        // The catalog is shared for decodeRecord; TearDown clears it so later tests see no
        // installed application.
        AppCatalog::setShared(&catalog);
    }
    void TearDown() override { AppCatalog::setShared(nullptr); }

    FixtureAppCatalog catalog;
};

TEST_F(InstalledAppsTest, TheInstalledApplicationNamesAndPicturesTheCard)
{
    // A body-only request without "app", from a row of an installed application.
    const QByteArray blob = plistBlob(QVariantMap{{"req", request(QString(), QString(), "Solo il corpo")}});
    // The row identifier is lowercase while the catalog holds com.example.Chat; the card is
    // expected to use the row's spelling and the name without ".app".
    const auto record = decodeRecord(blob, QStringLiteral("com.example.chat"), decodedAt);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->title, QString());
    EXPECT_EQ(record->subtitle, QString());
    EXPECT_EQ(record->body, QStringLiteral("Solo il corpo"));
    EXPECT_EQ(record->appName, QStringLiteral("Chat"));
    EXPECT_EQ(record->bundleIdentifier, QStringLiteral("com.example.chat"));
    ASSERT_TRUE(record->icon.asImage());
    // The card's icon is the installed app's image, recognised by its green pixel.
    EXPECT_EQ(record->icon.asImage()->pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(InstalledAppsTest, TheInstalledCandidateWinsOverTheRecordsOwnApp)
{
    const QByteArray blob = recordBlob("com.example.gone", "Titolo", "", "Corpo");
    // The blob names com.example.gone, which is not installed; the installed row identifier takes
    // its place.
    const auto record = decodeRecord(blob, QStringLiteral("com.example.chat"), decodedAt);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bundleIdentifier, QStringLiteral("com.example.chat"));
    EXPECT_EQ(record->appName, QStringLiteral("Chat"));

    // An installed application without an icon lends its name; the card shows the gray bell.
    const auto noIcon = decodeRecord(recordBlob("com.example.noicon", "T", "", "B"), std::nullopt, decodedAt);
    ASSERT_TRUE(noIcon);
    EXPECT_EQ(noIcon->appName, QStringLiteral("Senza icona"));
    ASSERT_TRUE(noIcon->icon.asSymbol());
    EXPECT_EQ(noIcon->icon.asSymbol()->name, QStringLiteral("bell.fill"));
}
