// Our bounded property-list decoder, which reads the Notification Center's record blobs.

#include "Notifications/NotificationRecordDecoding.h"
#include "PlistBlob.h"
#include "Support/PropertyList.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

namespace {

using Node = PropertyList::Node;

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// A binary property list of these objects, object `top` on top.
QByteArray bplist(const QList<QByteArray> &objects, int refWidth = 1, quint64 top = 0)
{
    QByteArray bytes = "bplist00";
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets << quint64(bytes.size());
        bytes += object;
    }
    const int offsetWidth = bytes.size() < 0x100 ? 1 : bytes.size() < 0x10000 ? 2 : 4;
    const quint64 table = quint64(bytes.size());
    for (quint64 offset : offsets)
        bytes += bigEndian(offset, offsetWidth);
    bytes += QByteArray(6, '\0') + char(offsetWidth) + char(refWidth);
    bytes += bigEndian(quint64(objects.size()), 8) + bigEndian(top, 8) + bigEndian(table, 8);
    return bytes;
}

// A marker with its element count, the count as a following integer from 15 on.
QByteArray marker(int type, qsizetype count)
{
    if (count < 15)
        return QByteArray(1, char(type | count));
    return QByteArray(1, char(type | 0x0F)) + char(0x11) + bigEndian(quint64(count), 2);
}

QByteArray ascii(const QByteArray &text)
{
    return marker(0x50, text.size()) + text;
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes = marker(0x60, text.size());
    for (QChar c : text)
        bytes += bigEndian(c.unicode(), 2);
    return bytes;
}

QByteArray doubleBits(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bigEndian(bits, 8);
}

// Text with a U+0000 right before a non-ASCII letter.
QString zeroBesideAccent(const QString &start, char16_t accent)
{
    return start + QChar(u'\0') + QChar(accent);
}

// Arrays of one element each, `levels` deep, the innermost one empty.
QByteArray nestedArrays(int levels)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels - 1; ++i)
        objects << QByteArray(1, char(0xA1)) + bigEndian(quint64(i + 1), 3);
    objects << QByteArray(1, char(0xA0));
    return bplist(objects, 3);
}

QByteArray nestedXml(int levels)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
        + QByteArray("</array>").repeated(levels) + "</plist>";
}

int depthOf(Node node)
{
    const QList<Node> items = PropertyList::arrayItems(node);
    return items.isEmpty() ? 1 : 1 + depthOf(items.first());
}

} // namespace

TEST(PropertyList, ReadsEveryBinaryValueType)
{
    const QList<QByteArray> objects = {
        QByteArray(1, char(0xDB)) + QByteArray::fromHex("0102030405060708090a0b")
            + QByteArray::fromHex("0c0d0e0f10111213141516"),
        ascii("i1"),
        ascii("i8"),
        ascii("i16"),
        ascii("f4"),
        ascii("d8"),
        ascii("date"),
        ascii("u16"),
        ascii("data"),
        ascii("yes"),
        ascii("uid"),
        ascii("u8"),
        QByteArray::fromHex("10ff"),
        QByteArray::fromHex("13fffffffffffffffe"),
        QByteArray::fromHex("1400000000000000000000000000000007"),
        QByteArray::fromHex("223fc00000"),
        QByteArray::fromHex("23400c000000000000"),
        QByteArray(1, char(0x33)) + doubleBits(736000000.5),
        utf16(zeroBesideAccent(QString::fromUtf8("Zoë "), u'è')),
        QByteArray::fromHex("43000102"),
        QByteArray::fromHex("09"),
        QByteArray::fromHex("8005"),
        QByteArray::fromHex("74") + "caff",
    };
    const std::optional<PropertyList> list = PropertyList::parse(bplist(objects));
    ASSERT_TRUE(list);
    const Node root = list->root();
    ASSERT_TRUE(PropertyList::isDictionary(root));
    EXPECT_EQ(PropertyList::dictionaryItems(root).size(), 11);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "i1")), 255.0);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "i8")), -2.0);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "i16")), 7.0);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "f4")), 1.5);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "d8")), 3.5);
    EXPECT_EQ(PropertyList::date(PropertyList::value(root, "date")), 736000000.5);
    EXPECT_FALSE(PropertyList::number(PropertyList::value(root, "date")));
    // Text keeps its length: a U+0000 inside is one more character, never the end.
    EXPECT_EQ(PropertyList::string(PropertyList::value(root, "u16")),
              zeroBesideAccent(QString::fromUtf8("Zoë "), u'è'));
    EXPECT_FALSE(PropertyList::string(PropertyList::value(root, "data")));
    EXPECT_TRUE(PropertyList::value(root, "yes"));
    EXPECT_FALSE(PropertyList::string(PropertyList::value(root, "uid")));
    EXPECT_EQ(PropertyList::string(PropertyList::value(root, "u8")), QStringLiteral("caff"));
    EXPECT_EQ(PropertyList::value(root, "missing"), nullptr);
}

TEST(PropertyList, ReadsTheXmlForm)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>titl</key><string>Marco &amp; Anna &#xE8;</string>
  <key>body</key><string><![CDATA[<ciao>]]></string>
  <key>date</key><date>2024-05-01T10:00:00Z</date>
  <key>n</key><integer>-42</integer>
  <key>r</key><real>2.5</real>
  <key>odd</key><integer>molti</integer>
  <key>far</key><real>1e999</real>
  <key>list</key><array><true/><false/><data>AAEC</data></array>
</dict></plist>
)";
    const std::optional<PropertyList> list = PropertyList::parse(xml);
    ASSERT_TRUE(list);
    const Node root = list->root();
    EXPECT_EQ(PropertyList::string(PropertyList::value(root, "titl")), QString::fromUtf8("Marco & Anna è"));
    EXPECT_EQ(PropertyList::string(PropertyList::value(root, "body")), QStringLiteral("<ciao>"));
    EXPECT_EQ(PropertyList::date(PropertyList::value(root, "date")), 736250400.0);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "n")), -42.0);
    EXPECT_EQ(PropertyList::number(PropertyList::value(root, "r")), 2.5);
    // A value that can't be read is kept without a type; the rest of the list still counts.
    EXPECT_TRUE(PropertyList::value(root, "odd"));
    EXPECT_FALSE(PropertyList::number(PropertyList::value(root, "odd")));
    EXPECT_FALSE(PropertyList::number(PropertyList::value(root, "far"))) << "only finite numbers";
    EXPECT_EQ(PropertyList::arrayItems(PropertyList::value(root, "list")).size(), 3);
}

TEST(PropertyList, AnXmlStringEndsAtANulByte)
{
    // XML forbids NUL, but preference files written by other programs can hold one inside a
    // string (the library we used before asserted on it and took the application down). The
    // string ends at the NUL; what follows the string still reads.
    const QByteArray xml = QByteArray("<plist version=\"1.0\"><dict><key>id</key><string>com.a") + QByteArray(1, '\0')
        + QByteArray("b\xC3\xA8</string><key>n</key><integer>7</integer></dict></plist>");
    const std::optional<PropertyList> list = PropertyList::parse(xml);
    ASSERT_TRUE(list);
    EXPECT_EQ(PropertyList::string(PropertyList::value(list->root(), "id")), QStringLiteral("com.a"));
    EXPECT_EQ(PropertyList::number(PropertyList::value(list->root(), "n")), 7.0);
    // A NUL inside markup leaves no property list, never a crash.
    EXPECT_FALSE(
        PropertyList::parse(QByteArray("<plist><di") + QByteArray(1, '\0') + QByteArray("ct></dict></plist>")));
}

TEST(PropertyList, MalformedBytesAreNoPropertyList)
{
    const QByteArray good = bplist({ascii("ok")});
    ASSERT_TRUE(PropertyList::parse(good));
    auto patched = [&good](qsizetype fromEnd, const QByteArray &bytes) {
        QByteArray copy = good;
        copy.replace(copy.size() - fromEnd, bytes.size(), bytes);
        return copy;
    };
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"magic only", "bplist00"},
        {"truncated", good.chopped(1)},
        {"offset width 0", patched(26, QByteArray(1, '\0'))},
        {"reference width 9", patched(25, QByteArray(1, '\x09'))},
        {"no objects", patched(24, bigEndian(0, 8))},
        {"top past the objects", patched(16, bigEndian(1, 8))},
        {"table past the end", patched(8, bigEndian(1000, 8))},
        {"object count past the table", patched(24, bigEndian(quint64(1) << 62, 8))},
        {"string running into the table", bplist({QByteArray::fromHex("5f10ff") + "x"})},
        {"count marker that is no integer", bplist({QByteArray::fromHex("5f20") + "x"})},
        {"reference to a missing object", bplist({QByteArray::fromHex("a107")})},
        {"a dictionary key that is no text", bplist({QByteArray::fromHex("d10101"), QByteArray::fromHex("1001")})},
        {"unknown marker", bplist({QByteArray::fromHex("f0")})},
        {"a real of two bytes", bplist({QByteArray::fromHex("210000")})},
        {"xml without plist", "<dict><key>a</key><string>b</string></dict>"},
        {"xml key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"xml unknown element", "<plist><blob/></plist>"},
        {"xml key outside a dictionary", "<plist><array><key>a</key></array></plist>"},
        {"xml two values", "<plist><string>a</string><string>b</string></plist>"},
        {"xml unclosed", "<plist><dict><key>a</key><string>b</string>"},
        {"xml element inside a string", "<plist><string>a<b/></string></plist>"},
        {"xml character zero", "<plist><string>a&#0;b</string></plist>"},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PropertyList::parse(bytes));
    }
}

TEST(PropertyList, NestingIsBounded)
{
    const std::optional<PropertyList> deepest = PropertyList::parse(nestedArrays(PropertyList::maxDepth));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(depthOf(deepest->root()), PropertyList::maxDepth);
    EXPECT_FALSE(PropertyList::parse(nestedArrays(PropertyList::maxDepth + 1)));
    EXPECT_TRUE(PropertyList::parse(nestedXml(PropertyList::maxDepth)));
    EXPECT_FALSE(PropertyList::parse(nestedXml(PropertyList::maxDepth + 1)));

    // What used to go wrong: a record nested 100,000 levels deep crashed libplist's parser.
    EXPECT_FALSE(PropertyList::parse(nestedArrays(100'000)));
    EXPECT_FALSE(PropertyList::parse(nestedXml(100'000)));
    EXPECT_FALSE(decodeRecord(nestedArrays(100'000), QStringLiteral("com.example.chat"), Date()));
}

TEST(PropertyList, SharedReferencesCannotExpandWithoutEnd)
{
    // An object named twice is read twice, within the bound.
    const std::optional<PropertyList> twice = PropertyList::parse(bplist({QByteArray::fromHex("a20101"), ascii("x")}));
    ASSERT_TRUE(twice);
    EXPECT_EQ(PropertyList::arrayItems(twice->root()).size(), 2);

    // What used to go wrong: 133 bytes of arrays that each name the next one twice expanded to
    // 2^23 values, for 13 s on the main thread.
    QList<QByteArray> objects;
    for (int i = 0; i < 22; ++i)
        objects << QByteArray(1, char(0xA2)) + char(i + 1) + char(i + 1);
    objects << QByteArray::fromHex("09");
    const QByteArray blob = bplist(objects);
    EXPECT_LT(blob.size(), 140);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(PropertyList::parse(blob));
    EXPECT_FALSE(decodeRecord(blob, QStringLiteral("com.example.chat"), Date()));
    EXPECT_LT(timer.elapsed(), 2000);

    // The bound counts every use: one text named from maxItems − 1 places fits, one more does not.
    const auto namedFrom = [](int uses) {
        QByteArray array = marker(0xA0, uses);
        for (int i = 0; i < uses; ++i)
            array += bigEndian(1, 2);
        return bplist({array, ascii("x")}, 2);
    };
    EXPECT_TRUE(PropertyList::parse(namedFrom(PropertyList::maxItems - 1)));
    EXPECT_FALSE(PropertyList::parse(namedFrom(PropertyList::maxItems)));

    // A reference back to itself never ends either.
    EXPECT_FALSE(PropertyList::parse(bplist({QByteArray::fromHex("a100")})));
}

TEST(PropertyList, TextWithUZeroBesideAnAccentDecodes)
{
    // What used to go wrong: libplist asserted that a text's length equals its strlen, so such a
    // record aborted the whole application, again at every start while the row existed.
    const QByteArray blob = bplist({
        QByteArray::fromHex("d2") + char(1) + char(2) + char(3) + char(4),
        ascii("req"),
        ascii("app"),
        QByteArray::fromHex("d2") + char(5) + char(6) + char(7) + char(8),
        ascii("com.example.chat"),
        ascii("titl"),
        ascii("body"),
        utf16(zeroBesideAccent(QStringLiteral("Anna"), u'è')),
        utf16(zeroBesideAccent(QStringLiteral("ciao"), u'ù')),
    });
    const std::optional<NotchNotification> record = decodeRecord(blob, std::nullopt, Date());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->title, zeroBesideAccent(QStringLiteral("Anna"), u'è'));
    EXPECT_EQ(record->bundleIdentifier, QStringLiteral("com.example.chat"));
}

TEST(PropertyList, NonFiniteDatesAreNoDates)
{
    const QByteArray blob = bplist({QByteArray::fromHex("d1") + char(1) + char(2), ascii("date"),
                                    QByteArray(1, char(0x33)) + doubleBits(std::numeric_limits<double>::infinity())});
    EXPECT_FALSE(decodeDate(blob));
    EXPECT_FALSE(decodeDate(plistBlob(QVariantMap{{"date", std::nan("")}})));
}
