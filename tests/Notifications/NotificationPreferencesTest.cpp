// The banner switch's reader of the system's notification preference file, on bytes that the
// property-list library it edits them with would abort or run away on.
#include "Notifications/NotificationPreferences.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// A binary property list of these objects, the first on top, one-byte references.
QByteArray bplist(const QList<QByteArray> &objects)
{
    QByteArray bytes = "bplist00";
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets << quint64(bytes.size());
        bytes += object;
    }
    const quint64 table = quint64(bytes.size());
    for (quint64 offset : offsets)
        bytes += bigEndian(offset, 2);
    bytes += QByteArray(6, '\0') + char(2) + char(1);
    bytes += bigEndian(quint64(objects.size()), 8) + bigEndian(0, 8) + bigEndian(table, 8);
    return bytes;
}

} // namespace

TEST(NotificationPreferences, ReadsAndRewritesABinaryFile)
{
    // {"apps": [{"bundle-id": "com.a.b", "flags": 24}]}
    const QByteArray file = bplist({"\xD1\x01\x02",
                                    "\x54"
                                    "apps",
                                    "\xA1\x03", "\xD2\x04\x05\x06\x07",
                                    "\x59"
                                    "bundle-id",
                                    "\x55"
                                    "flags",
                                    "\x57"
                                    "com.a.b",
                                    "\x10\x18"});
    std::optional<NotificationPreferences> preferences = NotificationPreferences::parse(file);
    ASSERT_TRUE(preferences);
    ASSERT_EQ(preferences->apps().size(), 1);
    EXPECT_EQ(preferences->apps().first().flags, 24);
    EXPECT_EQ(preferences->apps().first().bundleID, QStringLiteral("com.a.b"));
    EXPECT_EQ(preferences->firstAppKeys(), (QStringList{"bundle-id", "flags"}));
    preferences->setFlags(0, 0);
    const std::optional<QByteArray> written = preferences->toBinary();
    ASSERT_TRUE(written);
    const std::optional<NotificationPreferences> again = NotificationPreferences::parse(*written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->apps().first().flags, 0);
    EXPECT_EQ(again->apps().first().bundleID, preferences->apps().first().bundleID);
}

TEST(NotificationPreferences, BytesTheLibraryWouldAbortOnAreNoPreferences)
{
    // What used to go wrong: each of these reached the property-list library as it was, which
    // asserted (a NUL in a key or an XML text) or copied a shared object once per reference.
    // Four arrays, each naming the next fifteen times: 15^4 values once expanded.
    QList<QByteArray> shared = {"\xD1\x01\x02",
                                "\x54"
                                "apps"};
    for (int level = 0; level < 4; ++level)
        shared << QByteArray("\xAF\x10\x0F") + QByteArray(15, char(3 + level));
    shared << "\x10\x01";
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a key holding a NUL",
         bplist({"\xD1\x01\x02",
                 QByteArray("\x53"
                            "a\0b",
                            4),
                 "\x10\x01"})},
        {"a NUL in an XML text",
         QByteArray("<plist><dict><key>apps</key><array><dict><key>bundle-id</key><string>a") + QByteArray(1, '\0')
             + "b</string><key>flags</key><integer>8</integer></dict></array></dict></plist>"},
        {"shared references", bplist(shared)},
    };
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(NotificationPreferences::parse(c.bytes)) << c.name;
        EXPECT_LT(timer.elapsed(), 1000) << c.name;
    }
}

TEST(NotificationPreferences, AFileWhoseStringsCannotBeWrittenBackIsLeftAlone)
{
    // What used to go wrong: the editing library writes non-ASCII strings as UTF-16 and replaces
    // bytes that are no UTF-8, and it writes a string only up to its first NUL, so hiding the
    // banners changed an application's "bundle-id" (or any other string of the file) for good.
    // Such a file is now not edited at all.
    const auto file = [](const QByteArray &bundleID, const QByteArray &key) {
        return bplist({"\xD1\x01\x02",
                       "\x54"
                       "apps",
                       "\xA1\x03", "\xD3\x04\x05\x06\x07\x08\x09",
                       "\x59"
                       "bundle-id",
                       "\x55"
                       "flags",
                       QByteArray(1, char(0x50 + key.size())) + key, bundleID, "\x10\x18", "\x09"});
    };
    const QByteArray ascii = "\x5A"
                             "com.a.mail";
    ASSERT_TRUE(NotificationPreferences::parse(file(ascii, "k")));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a high byte in an ASCII string",
         file("\x5A"
              "com.\xFF.mail",
              "k")},
        {"a NUL inside an ASCII string (the library writes it up to the NUL)",
         file(QByteArray("\x57"
                         "com.a\0b",
                         8),
              "k")},
        {"NULs in a UTF-16 string", file(QByteArray("\x64\0\0\0\0\0\0\0a", 9), "k")},
        {"a lone surrogate in a UTF-16 string", file(QByteArray("\x62\xD8\x00\x00\x61", 5), "k")},
        {"a key that is no UTF-8", file(ascii, "\xC3")},
        {"bytes that are no UTF-8 in an XML text",
         "<plist><dict><key>apps</key><array><dict><key>bundle-id</key><string>com.\xFF.mail</string>"
         "<key>flags</key><integer>24</integer></dict></array></dict></plist>"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(NotificationPreferences::parse(c.bytes)) << c.name;

    // UTF-8 outside ASCII is written back as it was read.
    const QByteArray utf16 = QByteArray("\x64\x00\x61\x00\xE8\xD8\x3D\xDE\x00", 9);
    std::optional<NotificationPreferences> preferences = NotificationPreferences::parse(file(utf16, "\xC3\xA8"));
    ASSERT_TRUE(preferences);
    ASSERT_EQ(preferences->apps().size(), 1);
    const QString bundleID = preferences->apps().first().bundleID;
    EXPECT_EQ(bundleID, QString::fromUtf8("a\xC3\xA8\xF0\x9F\x98\x80"));
    preferences->setFlags(0, 0);
    const std::optional<QByteArray> written = preferences->toBinary();
    ASSERT_TRUE(written);
    const std::optional<NotificationPreferences> again = NotificationPreferences::parse(*written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->apps().first().bundleID, bundleID);
    EXPECT_EQ(again->firstAppKeys(), (QStringList{"bundle-id", "flags", QString::fromUtf8("\xC3\xA8")}));
}
