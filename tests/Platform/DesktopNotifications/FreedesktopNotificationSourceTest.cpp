#include "NotificationBusSupport.h"
#include "Platform/FreedesktopNotificationSource.h"

#include <QDBusMetaType>
#include <gtest/gtest.h>

using namespace NotificationBus;

namespace {

class FreedesktopNotificationSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qDBusRegisterMetaType<ImageData>();
        ASSERT_TRUE(bus.isRunning());
        ASSERT_TRUE(startDaemon(bus));
        source = std::make_unique<FreedesktopNotificationSource>(bus.address());
        source->onNotify = [this](const DesktopNotification &note) { notes << note; };
        source->onClosed = [this](const DesktopNotification &note, quint32 reason) { closed << qMakePair(note.summary, reason); };
        ASSERT_TRUE(source->start());
    }

    bool waitForNotes(qsizetype count) { return PrivateBus::waitFor([&] { return notes.size() >= count; }); }

    PrivateBus bus;
    std::unique_ptr<FreedesktopNotificationSource> source;
    QList<DesktopNotification> notes;
    QList<QPair<QString, quint32>> closed;
};

} // namespace

TEST_F(FreedesktopNotificationSourceTest, ANotifyCallIsSeenWithItsHintsAndItsBodyWithoutMarkup)
{
    const quint32 id = notify(bus, QStringLiteral("Fractal"), QStringLiteral("Anna"),
                              QStringLiteral("<b>Ciao</b> &amp; a <a href=\"https://x\">presto</a>, 3 < 4"),
                              {{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Fractal")}});
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(waitForNotes(1));
    EXPECT_EQ(notes[0].appName, QStringLiteral("Fractal"));
    EXPECT_EQ(notes[0].desktopEntry, QStringLiteral("org.gnome.Fractal"));
    EXPECT_EQ(notes[0].summary, QStringLiteral("Anna"));
    EXPECT_EQ(notes[0].body, QStringLiteral("Ciao & a presto, 3 < 4"));
    EXPECT_FALSE(notes[0].sender.isEmpty());
}

TEST_F(FreedesktopNotificationSourceTest, OnlyClosesOfSeenIdsAreReportedWithTheirReason)
{
    const quint32 first = notify(bus, QStringLiteral("App"), QStringLiteral("uno"), QString());
    const quint32 second = notify(bus, QStringLiteral("App"), QStringLiteral("due"), QString());
    ASSERT_TRUE(waitForNotes(2));
    // The ids come from the daemon's replies, which the monitor sees after the calls.
    close(bus, 999, 2);
    close(bus, first, 1);
    close(bus, second, 2);
    ASSERT_TRUE(PrivateBus::waitFor([&] { return closed.size() >= 2; }));
    EXPECT_EQ(closed, (QList<QPair<QString, quint32>>{{QStringLiteral("uno"), 1u}, {QStringLiteral("due"), 2u}}));
}

TEST_F(FreedesktopNotificationSourceTest, BadCallsAreSkippedAndBadImagesDropped)
{
    // Wrong types: the daemon refuses it and the monitor skips it.
    notifyRaw(bus, {QStringLiteral("App"), QStringLiteral("not a number"), QString(), QStringLiteral("x")});
    ImageData tooShort{4, 4, 12, false, 8, 3, QByteArray(10, '\x7f')};
    ImageData good{2, 2, 6, false, 8, 3, QByteArray(12, '\x40')};
    notify(bus, QStringLiteral("App"), QStringLiteral("bad image"), QString(),
           {{QStringLiteral("image-data"), QVariant::fromValue(tooShort)}});
    notify(bus, QStringLiteral("App"), QStringLiteral("good image"), QString(),
           {{QStringLiteral("image-data"), QVariant::fromValue(good)}});
    ASSERT_TRUE(waitForNotes(2));
    PrivateBus::waitFor([] { return false; }, 100);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0].summary, QStringLiteral("bad image"));
    EXPECT_TRUE(notes[0].image.isNull());
    EXPECT_EQ(notes[1].image.size(), QSize(2, 2));
}

// Sizes and strides that don't match the bytes sent: each image is dropped, the text kept.
TEST_F(FreedesktopNotificationSourceTest, ImagesWithWrongSizesOrStridesAreDroppedAndThePathKeptApart)
{
    const struct
    {
        const char *name;
        ImageData image;
    } rows[] = {
        {"strideBelowARow", {4, 4, 8, false, 8, 3, QByteArray(64, '\x7f')}},
        {"strideFarBeyondARow", {2, 2, 512, false, 8, 3, QByteArray(1024, '\x7f')}},
        {"negativeWidth", {-4, 4, 12, false, 8, 3, QByteArray(48, '\x7f')}},
        {"zeroHeight", {4, 0, 12, false, 8, 3, QByteArray(48, '\x7f')}},
        {"hugeSides", {100000, 100000, 300000, false, 8, 3, QByteArray(16, '\x7f')}},
        {"sixteenBitSamples", {2, 2, 12, false, 16, 3, QByteArray(24, '\x7f')}},
        {"alphaWithThreeChannels", {2, 2, 6, true, 8, 3, QByteArray(12, '\x7f')}},
        {"noBytes", {2, 2, 6, false, 8, 3, QByteArray()}},
    };
    for (const auto &row : rows)
        notify(bus, QStringLiteral("App"), QString::fromLatin1(row.name), QString(),
               {{QStringLiteral("image-data"), QVariant::fromValue(row.image)},
                {QStringLiteral("image-path"), QStringLiteral("file:///tmp/photo.png")}},
               QStringLiteral("mail-unread"));
    ASSERT_TRUE(waitForNotes(int(std::size(rows))));
    for (const DesktopNotification &note : notes) {
        EXPECT_TRUE(note.image.isNull()) << note.summary.toStdString();
        EXPECT_EQ(note.iconName, QStringLiteral("mail-unread"));
        EXPECT_EQ(note.imagePath, QStringLiteral("file:///tmp/photo.png"));
    }
}

TEST(DesktopNotificationText, MarkupIsRemovedAndBrokenMarkupKeptAsText)
{
    struct Row
    {
        const char *name;
        QString markup;
        QString plain;
    };
    const Row rows[] = {
        {"tags", QStringLiteral("<i>uno</i> <u>due</u>"), QStringLiteral("uno due")},
        {"line break", QStringLiteral("a<br/>b"), QStringLiteral("a\nb")},
        {"image tag", QStringLiteral("foto <img src=\"/x.png\" alt=\"x\"/>"), QStringLiteral("foto")},
        {"numeric entities", QStringLiteral("&#65;&#x42;"), QStringLiteral("AB")},
        {"unknown entity", QStringLiteral("&bogus; &"), QStringLiteral("&bogus; &")},
        {"unclosed tag", QStringLiteral("a <b"), QStringLiteral("a <b")},
        {"less-than", QStringLiteral("1 < 2 > 0"), QStringLiteral("1 < 2 > 0")},
        {"surrogate entity", QStringLiteral("&#xD800;"), QStringLiteral("&#xD800;")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DesktopNotification::plainText(row.markup), row.plain);
    }
    const QString huge = QStringLiteral("<b>") + QString(200000, u'x');
    EXPECT_EQ(DesktopNotification::plainText(huge).size(), DesktopNotification::maxTextLength);
}
