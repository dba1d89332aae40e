/*
 * Builds the MessageMediaView QML component, attaches a media object through its MessageMediaHost,
 * and checks what the thumbnails and the voice control show. A real VoicePlayer runs on a fake
 * sink driven by the virtual scheduler and on a decoder that returns silent samples. The player is
 * installed process-wide with MessageMediaHost::setPlayer for the fixture's lifetime. Items are
 * found by objectName through the item tree. A last test runs the render tool over four scenario
 * files and checks the size of each picture.
 */
#include "Messaging/MessageMediaHost.h"
#include "Messaging/VoicePlayer.h"
#include "Records/MessageMedia.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Items a Repeater makes have no QObject parent: the item tree is searched instead.
QQuickItem *mediaViewsItemNamed(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // The search is depth-first, so the first match in child order wins. Calling it on a thumbnail
    // limits the search to that thumbnail.
    for (QQuickItem *item : root->childItems()) {
        if (QQuickItem *found = mediaViewsItemNamed(item, name))
            return found;
    }
    return nullptr;
}

QImage mediaViewsPicture(QColor colour)
{
    // Each picture is a 120×80 image filled with a single colour.
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

std::shared_ptr<MessageMedia> mediaViewsMedia(MessageMedia::Kind kind, int items, int pictures)
{
    QList<MessageMediaRef> refs;
    // Refs are numbered from 1. Only the first `pictures` indices receive an image, so any later
    // items stay loading.
    for (int i = 0; i < items; ++i)
        refs.append({MessageMediaRef::Source::whatsApp, i + 1});
    auto media = MessageMedia::create(kind, refs);
    for (int i = 0; i < pictures; ++i)
        media->setImage(i, mediaViewsPicture(QColor::fromHsv(i * 90, 200, 220)));
    return media;
}

class MessageMediaViewsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        engine.addImportPath(QStringLiteral("qrc:/"));
        auto made = std::make_unique<FakeVoiceSink>(*scheduler);
        // The decoder ignores its path and returns one channel of 65.4 × 48000 = 3139200 zero
        // samples. That matches the 65.4 s the voice tests store as the duration.
        player = std::make_unique<VoicePlayer>(std::move(made), [](const QString &) -> std::variant<PcmBuffer, VoiceDecoder::Error> {
            PcmBuffer buffer;
            buffer.channels = {QList<float>(qsizetype(65.4 * 48000), 0.f)};
            buffer.capacity = buffer.frames();
            return buffer;
        });
        // The player is held globally, so TearDown must clear this pointer before the player is
        // destroyed.
        MessageMediaHost::setPlayer(player.get());
    }
    void TearDown() override
    {
        // The order matters: the view goes first, while the player it may use still exists, then
        // the global pointer is cleared, and only then is the player destroyed.
        view.reset();
        MessageMediaHost::setPlayer(nullptr);
        player.reset();
        VirtualTimeTest::TearDown();
    }

    // A media view showing `media`.
    QQuickItem *show(const std::shared_ptr<MessageMedia> &media)
    {
        QQmlComponent component(&engine);
        // The URL names the in-memory component; the import brings in the module that defines
        // MessageMediaView.
        component.setData("import Quillanthor\nMessageMediaView {}", QUrl(QStringLiteral("qrc:/test/Media.qml")));
        // view owns the created item, and resetting it destroys any earlier view, so each call
        // inside a loop replaces the previous one.
        view.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view)
            return nullptr;
        // The media is attached only after the item is created, so everything the checks see comes
        // from the view reacting to a later change.
        auto *host = view->findChild<MessageMediaHost *>();
        EXPECT_TRUE(host);
        if (host)
            host->setMedia(media);
        return view.get();
    }
    QQuickItem *child(const char *name) { return mediaViewsItemNamed(view.get(), QString::fromUtf8(name)); }

    QQmlEngine engine;
    std::unique_ptr<VoicePlayer> player;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(MessageMediaViewsTest, ThreeVideosFanOutWithTheBadgeOnTheFrontOne)
{
    ASSERT_TRUE(show(mediaViewsMedia(MessageMedia::Kind::video, 5, 3)));
    EXPECT_EQ(view->implicitWidth(), 50);
    struct Case
    {
        const char *thumb;
        double scale, rotation, offset;
        bool badge;
    };
    // Thumbnail 0 sits straight at full scale and carries the play badge. Thumbnails 1 and 2
    // shrink to 0.92 and fan to +8° at x 4 and -8° at x -4, matching
    // MediaViewRules::thumbPlacement.
    const Case cases[] = {
        {"mediaThumb0", 1.0, 0, 0, true},
        {"mediaThumb1", 0.92, 8, 4, false},
        {"mediaThumb2", 0.92, -8, -4, false},
    };
    for (const Case &c : cases) {
        QQuickItem *thumb = child(c.thumb);
        ASSERT_TRUE(thumb) << c.thumb;
        EXPECT_DOUBLE_EQ(thumb->scale(), c.scale) << c.thumb;
        EXPECT_DOUBLE_EQ(thumb->rotation(), c.rotation) << c.thumb;
        EXPECT_DOUBLE_EQ(thumb->x(), c.offset) << c.thumb;
        EXPECT_EQ(mediaViewsItemNamed(thumb, QStringLiteral("thumbPlayBadge"))->isVisible(), c.badge) << c.thumb;
        EXPECT_TRUE(thumb->property("hasImage").toBool()) << c.thumb;
    }
    EXPECT_GT(child("mediaThumb0")->z(), child("mediaThumb1")->z()) << "the first is on top";
    // Five refs with three pictures still produce only three thumbnail items.
    EXPECT_FALSE(child("mediaThumb3")) << "five videos keep three thumbnails";
}

TEST_F(MessageMediaViewsTest, BadgesWaitForThePicture)
{
    struct Case
    {
        const char *name;
        MessageMedia::Kind kind;
        bool loaded;
        const char *badge;
        bool tile;
        const char *placeholder;
    };
    // A placeholder symbol shows only while a picture loads. A loaded sticker drops the tile
    // entirely, and only a loaded gif gets a badge.
    const Case cases[] = {
        {"video loading", MessageMedia::Kind::video, false, "", true, "video.fill"},
        {"photo loading", MessageMedia::Kind::photo, false, "", true, "photo"},
        {"gif loaded", MessageMedia::Kind::gif, true, "GIF", true, ""},
        {"sticker loaded", MessageMedia::Kind::sticker, true, "", false, ""},
        {"sticker loading", MessageMedia::Kind::sticker, false, "", true, "photo"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(show(mediaViewsMedia(c.kind, 1, c.loaded ? 1 : 0))) << c.name;
        QQuickItem *thumb = child("mediaThumb0");
        ASSERT_TRUE(thumb) << c.name;
        EXPECT_EQ(thumb->property("badge").toString(), QLatin1String(c.badge)) << c.name;
        // child searches the whole view; with a single thumbnail, these badge names can only
        // resolve inside it.
        EXPECT_EQ(child("thumbGifBadge")->isVisible(), QLatin1String(c.badge) == QLatin1String("GIF")) << c.name;
        EXPECT_FALSE(child("thumbPlayBadge")->isVisible()) << c.name;
        EXPECT_EQ(child("thumbTile")->isVisible(), c.tile) << c.name;
        QQuickItem *placeholder = child("thumbPlaceholder");
        // An empty placeholder string means the symbol must be hidden. A non-empty one must also
        // match the symbol's name.
        EXPECT_EQ(placeholder->isVisible(), *c.placeholder != 0) << c.name;
        if (*c.placeholder)
            EXPECT_EQ(placeholder->property("name").toString(), QLatin1String(c.placeholder)) << c.name;
    }
}

TEST_F(MessageMediaViewsTest, AVoiceNoteShowsItsLengthThenCountsWhilePlaying)
{
    auto note = mediaViewsMedia(MessageMedia::Kind::voice, 1, 0);
    // The length is stored before there is any voice source, so the label already reads 1:05 while
    // the note downloads.
    note->setDuration(65.4);
    ASSERT_TRUE(show(note));
    QQuickItem *control = child("voiceMessageControl");
    QQuickItem *time = child("voiceTime");
    ASSERT_TRUE(control && time);
    EXPECT_TRUE(control->isVisible());
    EXPECT_FALSE(child("mediaThumbStack")->isVisible());
    // Still downloading: dimmed, the store's length shown.
    EXPECT_EQ(time->property("text").toString(), QStringLiteral("1:05"));
    EXPECT_DOUBLE_EQ(child("voiceButton")->opacity(), 0.4);
    EXPECT_EQ(control->property("tooltip").toString(), QStringLiteral("Scaricamento del vocale…"));
    // Only the gave-up flag changes here, with no voice source yet, and the tooltip follows it
    // alone.
    note->setGaveUp(true);
    EXPECT_EQ(control->property("tooltip").toString(), QStringLiteral("Vocale non ancora scaricato: aprilo nell'app"));

    note->setVoice(VoiceSource{QUrl::fromLocalFile(QStringLiteral("/tmp/vocale.opus"))});
    EXPECT_DOUBLE_EQ(child("voiceButton")->opacity(), 1.0);
    EXPECT_EQ(control->property("tooltip").toString(), QStringLiteral("Ascolta il vocale"));
    EXPECT_EQ(child("voiceSymbol")->property("name").toString(), QStringLiteral("play.fill"));

    view->findChild<MessageMediaHost *>()->toggle();
    // Preparation ends when decoding finishes. Waiting up to 5 s of real time lets active, the
    // tooltip and the symbol settle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->isPreparing(); }, 5000));
    EXPECT_TRUE(control->property("active").toBool());
    EXPECT_EQ(control->property("tooltip").toString(), QStringLiteral("Pausa"));
    EXPECT_EQ(child("voiceSymbol")->property("name").toString(), QStringLiteral("pause.fill"));
    EXPECT_EQ(time->property("text").toString(), QStringLiteral("0:00")) << "nothing played yet";
    // Advancing the virtual clock moves the fake sink forward by 3.2 s. The label and the ring
    // pick this up only on a frame tick, which the next steps fire by hand.
    scheduler->advance(3.2);
    // One display frame.
    QObject *frames = nullptr;
    // The frame animation is not an item, so it is found by class name among the control's QObject
    // children.
    for (QObject *object : control->children()) {
        if (QByteArray(object->metaObject()->className()).contains("FrameAnimation"))
            frames = object;
    }
    ASSERT_TRUE(frames);
    // Emitting triggered directly does the work of one display frame without waiting on the
    // window.
    QMetaObject::invokeMethod(frames, "triggered");
    EXPECT_EQ(time->property("text").toString(), QStringLiteral("0:03"));
    // 3.2 / 65.4 ≈ 0.0489, and the ring's length must equal progress exactly.
    EXPECT_NEAR(control->property("progress").toDouble(), 3.2 / 65.4, 1e-6) << "the ring is about 5 % full";
    EXPECT_DOUBLE_EQ(child("voiceRing")->property("length").toDouble(), control->property("progress").toDouble());

    // Toggling again stops playback at once, and the label falls back to the stored length.
    view->findChild<MessageMediaHost *>()->toggle();
    EXPECT_FALSE(control->property("active").toBool());
    EXPECT_EQ(time->property("text").toString(), QStringLiteral("1:05")) << "stopped: the length again";
}

TEST_F(MessageMediaViewsTest, ANoteOfUnknownLengthHasNoLabelUntilItPlays)
{
    auto note = mediaViewsMedia(MessageMedia::Kind::voice, 1, 0);
    note->setVoice(VoiceSource{QUrl::fromLocalFile(QStringLiteral("/tmp/vocale.opus"))});
    ASSERT_TRUE(show(note));
    // With no stored duration the label stays hidden until playback starts. It then counts from
    // 0:00 with progress 0.
    EXPECT_FALSE(child("voiceTime")->isVisible());
    view->findChild<MessageMediaHost *>()->toggle();
    EXPECT_TRUE(child("voiceTime")->isVisible());
    EXPECT_EQ(child("voiceTime")->property("text").toString(), QStringLiteral("0:00"));
    EXPECT_DOUBLE_EQ(child("voiceMessageControl")->property("progress").toDouble(), 0);
    // Waiting for preparation to end lets the player settle before TearDown destroys it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player->isPreparing(); }, 5000));
}

// The reviewers' pictures of the reply and media views: each scenario renders at the panel's
// size, and the frame that tells it apart is there.
TEST(MessagingRender, RendersTheReplyAndMediaScenarios)
{
    // The pictures are written to a temporary directory, which is removed when the test ends.
    QTemporaryDir dir;
    const char *scenarios[] = {"render-reply-typing-sending.json", "render-reaction-sending.json",
                               "render-media-thumbs.json", "render-voice-note.json"};
    for (const char *scenario : scenarios) {
        const QString out = dir.filePath(QString::fromUtf8(scenario) + QStringLiteral(".png"));
        // The reply row settles at once under reduced motion, as the picture is drawn.
        const ToolRun run = runBuiltTool(QStringLiteral("notch-render"),
                                         {QStringLiteral("--scenario"),
                                          fixturePath(QStringLiteral("views/") + QString::fromUtf8(scenario)),
                                          QStringLiteral("--at"), QStringLiteral("1.8"), QStringLiteral("--reduce-motion"),
                                          QStringLiteral("--out"), out});
        ASSERT_EQ(run.exitCode, 0) << scenario << ": " << run.errorText().toStdString();
        const QImage image(out);
        ASSERT_FALSE(image.isNull()) << scenario;
        // Every scenario must produce a 960×440 picture, the panel's size.
        EXPECT_EQ(image.size(), QSize(960, 440)) << scenario;
    }
}

} // namespace
