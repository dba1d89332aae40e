/*
 * Tests how NowPlayingLine::parse sorts adapter JSON lines into ignored lines, lines meaning
 * nothing should be shown, and items, and which item fields it fills. Also covers
 * SystemNowPlaying's splitting of chunked output into lines and its exit-status text.
 */
#include "Media/NowPlayingLine.h"
#include "Media/SystemNowPlaying.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The parse time. Items whose payload has no timestamp take it as elapsedAt.
constexpr double kNow = 700000000;

NowPlayingLine parse(const QByteArray &line)
{
    return NowPlayingLine::parse(line, kNow, QString());
}

// A valid base64 PNG, used as an artworkData payload that should decode.
QByteArray pngBase64()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}

} // namespace

TEST(NowPlayingLine, LinesThatAreNotDataAreIgnored)
{
    // Ignored: text that is not JSON, a JSON array, an object with no type, a type other than
    // "data", and a type that is not a string.
    for (const char *line : {"not json", "[1,2]", "{}", R"({"type":"diff"})", R"({"type":3})"})
        EXPECT_EQ(parse(line).kind, NowPlayingLine::Kind::ignored) << line;
}

// Each case is a data line that must give Kind::nothing. Bundle ids match regardless of case, as
// the upper-case webkit id shows, and some titles are filtered by their wording.
TEST(NowPlayingLine, MediaThatMustNotBeShownIsNothing)
{
    const struct
    {
        const char *name;
        const char *line;
    } cases[] = {
        {"no payload", R"({"type":"data"})"},
        {"empty title", R"({"type":"data","payload":{"title":"","bundleIdentifier":"a"}})"},
        {"no bundle", R"({"type":"data","payload":{"title":"T"}})"},
        {"teams", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"com.microsoft.teams2"}})"},
        {"zoom", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"us.zoom.xos"}})"},
        {"whatsapp call", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"net.whatsapp.WhatsApp"}})"},
        {"ourselves", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"app.quillanthor.helper"}})"},
        {"bare webkit", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"COM.APPLE.WEBKIT.GPU"}})"},
        {"incoming call title",
         R"({"type":"data","payload":{"title":"CHIAMATA IN ARRIVO da Ada","bundleIdentifier":"x"}})"},
        {"whatsapp title", R"({"type":"data","payload":{"title":"Ada - WhatsApp","bundleIdentifier":"x"}})"},
        // Players here name their desktop entries; these used to show a call as music.
        {"teams client entry", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"teams-for-linux"}})"},
        {"signal entry", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"signal-desktop"}})"},
        {"signal flatpak", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"org.signal.Signal"}})"},
        {"whatsapp wrapper", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"com.rtosta.zapzap"}})"},
        {"zoom entry", R"({"type":"data","payload":{"title":"T","bundleIdentifier":"Zoom"}})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parse(c.line).kind, NowPlayingLine::Kind::nothing) << c.name;
}

TEST(NowPlayingLine, AMusicPlayersDesktopEntryStaysMusic)
{
    // Desktop-entry style bundle ids of ordinary players must still give items.
    for (const char *entry : {"rhythmbox", "spotify", "firefox", "org.kde.elisa"}) {
        const QByteArray line = QByteArray(R"({"type":"data","payload":{"title":"T","bundleIdentifier":")") + entry + R"("}})";
        EXPECT_EQ(parse(line).kind, NowPlayingLine::Kind::item) << entry;
    }
}

TEST(NowPlayingLine, AnItemCarriesThePlayerAndItsNumbers)
{
    // The parent bundle id replaces the webkit bundle id. Microseconds become seconds: 215000000
    // gives 215 and 1500000 gives 1.5. A stamp of 978307210 s becomes an elapsedAt of 10, so
    // elapsedAt counts from an origin 978307200 s later than the stamp's. Playing comes from rate
    // 1.
    const NowPlayingLine parsed =
        parse(R"({"type":"data","payload":{"title":"Song","parentApplicationBundleIdentifier":"com.Google.Chrome",)"
              R"("bundleIdentifier":"com.apple.WebKit.GPU","artist":"A","album":"B","durationMicros":215000000,)"
              R"("elapsedTimeMicros":1500000,"playbackRate":1,"timestampEpochMicros":978307210000000}})");
    ASSERT_EQ(parsed.kind, NowPlayingLine::Kind::item);
    EXPECT_EQ(parsed.item.bundleID, "com.Google.Chrome");
    EXPECT_DOUBLE_EQ(parsed.item.duration, 215.0);
    EXPECT_DOUBLE_EQ(parsed.item.elapsed, 1.5);
    EXPECT_DOUBLE_EQ(parsed.item.elapsedAt, 10.0);
    EXPECT_TRUE(parsed.item.playing);
    // The key joins bundle id, title, artist and album with the 0x1F separator character.
    EXPECT_EQ(parsed.item.key(),
              QStringLiteral("com.Google.Chrome\x1FSong\x1F"
                             "A\x1F"
                             "B"));
    EXPECT_FALSE(parsed.item.artworkID.has_value());
}

TEST(NowPlayingLine, PlayingComesFromTheFlagElseTheRate)
{
    const struct
    {
        const char *payload;
        bool playing;
    } cases[] = {
        {R"("playbackRate":0)", false},
        {R"("playbackRate":1)", true},
        {R"("x":1)", false},
        {R"("playing":true,"playbackRate":0)", true},
        {R"("playing":0,"playbackRate":1)", false},
        {R"("playing":"yes","playbackRate":1)", true},
    };
    for (const auto &c : cases) {
        const QByteArray line =
            QByteArray(R"({"type":"data","payload":{"title":"T","bundleIdentifier":"p",)") + c.payload + "}}";
        const NowPlayingLine parsed = parse(line);
        ASSERT_EQ(parsed.kind, NowPlayingLine::Kind::item) << c.payload;
        EXPECT_EQ(parsed.item.playing, c.playing) << c.payload;
        EXPECT_DOUBLE_EQ(parsed.item.elapsedAt, kNow) << "no time stamp: the time of parsing";
    }
}

TEST(NowPlayingLine, ArtworkDecodesOnlyFromStrictBase64)
{
    // Parsing the same bytes twice must give the same artworkID.
    const QByteArray good =
        R"({"type":"data","payload":{"title":"T","bundleIdentifier":"p","artworkData":")" + pngBase64() + "\"}}";
    const NowPlayingLine withImage = parse(good);
    EXPECT_FALSE(withImage.image.isNull());
    EXPECT_TRUE(withImage.item.artworkID.has_value());
    EXPECT_EQ(parse(good).item.artworkID, withImage.item.artworkID) << "stable within a run";

    // Bad base64 still gives an item, with no image and no artwork id.
    const NowPlayingLine bad =
        parse(R"({"type":"data","payload":{"title":"T","bundleIdentifier":"p","artworkData":"@@not base64"}})");
    ASSERT_EQ(bad.kind, NowPlayingLine::Kind::item);
    EXPECT_TRUE(bad.image.isNull());
    EXPECT_FALSE(bad.item.artworkID.has_value());
}

TEST(NowPlayingLine, LinesAreCutAtLineFeedsAcrossChunks)
{
    QByteArray buffer;
    // The unfinished "tw" stays in the buffer and is joined with the next chunk's "o". The empty
    // line is dropped, and "\r" is kept because only line feeds split lines.
    EXPECT_EQ(SystemNowPlaying::takeLines(buffer, "one\ntw"), QList<QByteArray>{"one"});
    EXPECT_EQ(SystemNowPlaying::takeLines(buffer, "o\n\nthree\r\n"), (QList<QByteArray>{"two", "three\r"}));
    EXPECT_TRUE(buffer.isEmpty());
    // With a limit of 32, an unfinished line of 40 bytes is dropped rather than kept in the
    // buffer.
    SystemNowPlaying::takeLines(buffer, QByteArray(40, 'x'), 32);
    EXPECT_TRUE(buffer.isEmpty()) << "an endless line is dropped";
}

TEST(NowPlayingLine, ExitTextKeepsTheTrimmedErrorStart)
{
    // The stderr text is trimmed and appended after a colon. Empty stderr, or stderr that is not
    // UTF-8, gives only the code part.
    EXPECT_EQ(SystemNowPlaying::exitStatusText(1, "  boom\n"), "adattatore chiuso (codice 1): boom");
    EXPECT_EQ(SystemNowPlaying::exitStatusText(0, ""), "adattatore chiuso (codice 0)");
    EXPECT_EQ(SystemNowPlaying::exitStatusText(2, "\xff\xfe"), "adattatore chiuso (codice 2)");
    // Only the first 160 characters of 300 bytes of error text are kept.
    EXPECT_EQ(SystemNowPlaying::exitStatusText(3, QByteArray(300, 'e')).size(),
              QStringLiteral("adattatore chiuso (codice 3): ").size() + 160);
}

TEST(NowPlayingLine, ThePlayersNameAndRaiseFlagAreTakenOnlyWithTheirTypes)
{
    // identity is used only when it is a string, and canRaise only when it is a boolean. Values of
    // other types leave the defaults and still give an item.
    const NowPlayingLine named =
        parse(R"({"type":"data","payload":{"title":"T","bundleIdentifier":"mpv","identity":"mpv Media Player","canRaise":true}})");
    EXPECT_EQ(named.item.playerName, QStringLiteral("mpv Media Player"));
    EXPECT_TRUE(named.item.canRaise);
    const NowPlayingLine wrong =
        parse(R"({"type":"data","payload":{"title":"T","bundleIdentifier":"mpv","identity":7,"canRaise":"yes"}})");
    EXPECT_EQ(wrong.kind, NowPlayingLine::Kind::item);
    EXPECT_TRUE(wrong.item.playerName.isEmpty());
    EXPECT_FALSE(wrong.item.canRaise);
    const QByteArray longName = "{\"type\":\"data\",\"payload\":{\"title\":\"T\",\"bundleIdentifier\":\"x\",\"identity\":\""
        + QByteArray(5000, 'n') + "\"}}";
    // A 5000-character identity is cut to 256 characters.
    EXPECT_EQ(parse(longName).item.playerName.size(), 256);
}
