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
    // {"apps": [{"bundle-id": "com.a\0b", "flags": 24}]}: the editing library keeps a string up to
    // its NUL, and reading it is no crash.
    const QByteArray file = bplist({"\xD1\x01\x02",
                                    "\x54"
                                    "apps",
                                    "\xA1\x03", "\xD2\x04\x05\x06\x07",
                                    "\x59"
                                    "bundle-id",
                                    "\x55"
                                    "flags",
                                    QByteArray("\x57"
                                               "com.a\0b",
                                               8),
                                    "\x10\x18"});
    std::optional<NotificationPreferences> preferences = NotificationPreferences::parse(file);
    ASSERT_TRUE(preferences);
    ASSERT_EQ(preferences->apps().size(), 1);
    EXPECT_EQ(preferences->apps().first().flags, 24);
    EXPECT_EQ(preferences->apps().first().bundleID, QStringLiteral("com.a"));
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
