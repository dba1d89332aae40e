/*
 * Table-driven tests for the Messages store format helpers. typedstreamText takes a string out of
 * an archived body, attachmentKind classifies an attachment, and attachmentPlaceholder picks the
 * text for a message whose attachments stand in for text. The typedstream cases are built by hand
 * from a fixed prefix, the five bytes after the class name, a length encoding and the text. A
 * further test reads bodies archived by the Python fixture tool. Every row runs under
 * SCOPED_TRACE, so a failure names its case.
 */
#include "MessageStoreFixture.h"
#include "Notifications/MessagesStoreFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every hand-built case starts from these bytes, which end with the class name. Data that stops
// right after them is itself a rejected case.
const QByteArray classPrefix("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84\x84\x84\x08NSString");
// The five bytes the archiver writes after the class name.
const QByteArray afterName = QByteArray("\x01\x94\x84\x01+", 5);

// The default tail leaves bytes after the string, so the length, not the end of the data, must
// bound the text.
QByteArray archived(const QByteArray &lengthBytes, const QByteArray &text, const QByteArray &tail = "\x86\x84")
{
    return classPrefix + afterName + lengthBytes + text + tail;
}

// The lowest byte comes first: 300 with width 2 gives 0x2C, 0x01, and 70000 with width 4 gives
// 0x70, 0x11, 0x01, 0x00.
QByteArray littleEndian(quint64 value, int width)
{
    QByteArray out;
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A nullopt `text` means typedstreamText must reject the data.
struct TypedstreamCase
{
    const char *name;
    QByteArray data;
    std::optional<QString> text;
};

} // namespace

TEST(TypedstreamText, ReadsTheStringAfterTheClassName)
{
    // 300 exceeds one byte's 255 and 70000 exceeds two bytes' 65535, so each length needs the
    // wider form its case names.
    const QByteArray longText(300, 'a');
    const QByteArray veryLong(70000, 'b');
    // Some rows check bounds as well as parsing. In the 0x83 row the length is 131 'c's, and the
    // "zz" after them must stay out of the result. Length 0 gives nullopt, not an empty string. A
    // 32-bit length far beyond the single text byte must be rejected rather than read past the
    // end.
    const std::vector<TypedstreamCase> cases = {
        {"one-byte length", archived("\x04", "ciao"), QStringLiteral("ciao")},
        {"0x81 and a 16-bit length", archived("\x81" + littleEndian(300, 2), longText), QString::fromLatin1(longText)},
        {"0x82 and a 32-bit length", archived("\x82" + littleEndian(70000, 4), veryLong),
         QString::fromLatin1(veryLong)},
        {"a length byte above 0x82 is itself the length", archived("\x83", QByteArray(0x83, 'c') + "zz"),
         QString(0x83, QLatin1Char('c'))},
        {"UTF-8 text",
         archived("\x08",
                  "perch\xc3\xa9"
                  "!"),
         QStringLiteral("perché!")},
        {"the text may end the data", classPrefix + afterName + "\x02" + "ok", QStringLiteral("ok")},
        {"length 0", archived(QByteArray(1, '\0'), ""), std::nullopt},
        {"length past the end", classPrefix + afterName + "\x09" + "corto", std::nullopt},
        {"0x81 cut short", classPrefix + afterName + "\x81\x05", std::nullopt},
        {"0x82 cut short", classPrefix + afterName + QByteArray("\x82\x05\x00\x00", 4), std::nullopt},
        {"0x82 lying about a huge length", archived("\x82\xff\xff\xff\x7f", "x"), std::nullopt},
        {"invalid UTF-8", archived("\x02", "\xc3\x28"), std::nullopt},
        {"no length byte after the class name", classPrefix + afterName, std::nullopt},
        {"class name at the very end", classPrefix, std::nullopt},
        {"no NSString at all", QByteArray("\x04\x0bstreamtyped NSMutableStrin"), std::nullopt},
        {"empty data", QByteArray(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // std::optional compares equal only when both are empty or both hold equal strings, so
        // each rejection is checked as well as each text.
        EXPECT_EQ(typedstreamText(c.data), c.text);
    }
}

TEST(TypedstreamText, ReadsBodiesArchivedByTheFixtureTool)
{
    // The folder and every sample file are removed when the test ends.
    QTemporaryDir folder;
    // The emoji takes four bytes in UTF-8, so the archived length in bytes differs from the
    // QString's length.
    const QString text = QStringLiteral("Ci vediamo alle 8 🍕 ") + QString(200, QLatin1Char('x'));
    struct Sample
    {
        const char *marker;
        QString text;
    };
    // "auto" leaves the length form to the tool. The others request a form, including the 32-bit
    // one for the five-byte "breve", so a wider form than needed must still read.
    for (const Sample &sample : {Sample{"auto", QStringLiteral("Arrivo tra 5 minuti")}, Sample{"0x81", text},
                                 Sample{"0x82", QStringLiteral("breve")}}) {
        SCOPED_TRACE(sample.marker);
        // Each sample gets its own file, named after its marker.
        const QString path = folder.filePath(QString::fromLatin1(sample.marker));
        buildStoreFixture(
            {{"cmd", "typedstream"}, {"path", path}, {"text", sample.text}, {"length_marker", sample.marker}});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(typedstreamText(file.readAll()), sample.text);
    }
}

// The table order shows precedence. A sticker flag beats a picture MIME, and image/gif gives gif
// although any other image MIME gives photo, so the gif check comes before the image check. A
// document or empty input yields nullopt.
TEST(AttachmentKind, FirstMatchingRuleWins)
{
    struct Case
    {
        const char *name;
        const char *mime, *uti, *extension;
        bool sticker;
        std::optional<MessageMediaKind> kind;
    };
    using K = MessageMediaKind;
    const std::vector<Case> cases = {
        {"sticker flag beats a picture", "image/png", "public.png", "png", true, K::sticker},
        {"gif by MIME", "image/gif", "", "", false, K::gif},
        {"gif by UTI", "", "com.compuserve.gif", "", false, K::gif},
        {"gif by extension", "", "", "gif", false, K::gif},
        {"any image MIME", "image/x-canon-cr2", "", "cr2", false, K::photo},
        {"heic by UTI", "", "public.heic", "", false, K::photo},
        {"webp by extension", "", "", "webp", false, K::photo},
        {"video by MIME", "video/3gpp", "", "", false, K::video},
        {"quicktime UTI", "", "com.apple.quicktime-movie", "", false, K::video},
        {"m4v extension", "", "", "m4v", false, K::video},
        {"audio MIME", "audio/amr", "", "", false, K::voice},
        {"core audio UTI", "", "com.apple.coreaudio-format", "", false, K::voice},
        {"opus extension", "", "", "opus", false, K::voice},
        {"a document", "application/pdf", "com.adobe.pdf", "pdf", false, std::nullopt},
        {"nothing known", "", "", "", false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The C strings are turned into QStrings; an empty string stands for an absent field.
        EXPECT_EQ(attachmentKind(QString::fromLatin1(c.mime), QString::fromLatin1(c.uti),
                                 QString::fromLatin1(c.extension), c.sticker),
                  c.kind);
    }
}

// The cases show a ranking. No attachment gives the generic text, and any non-media entry wins
// even beside a photo. Video beats photo. A gif and a photo count as two pictures, and together
// they outrank a voice note. A lone gif gets its own text.
TEST(AttachmentPlaceholder, NamesWhatTheMessageCarries)
{
    using K = MessageMediaKind;
    struct Case
    {
        const char *name;
        QList<std::optional<MessageMediaKind>> kinds;
        QString text;
    };
    const std::vector<Case> cases = {
        {"no attachment", {}, QStringLiteral("Nuovo messaggio")},
        {"a file that is no media wins", {K::photo, std::nullopt}, QStringLiteral("📎 Allegato")},
        {"video", {K::video, K::photo}, QStringLiteral("🎥 Video")},
        {"sticker", {K::sticker}, QStringLiteral("Adesivo")},
        {"voice note", {K::voice}, QStringLiteral("🎤 Messaggio vocale")},
        {"one photo", {K::photo}, QStringLiteral("📷 Foto")},
        {"one gif", {K::gif}, QStringLiteral("GIF")},
        {"two photos", {K::photo, K::photo}, QStringLiteral("📷 2 foto")},
        {"a gif and a photo count together", {K::gif, K::photo, K::voice}, QStringLiteral("📷 2 foto")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row passes a whole list of kinds, so the ranking is decided inside one call.
        EXPECT_EQ(attachmentPlaceholder(c.kinds), c.text);
    }
}
