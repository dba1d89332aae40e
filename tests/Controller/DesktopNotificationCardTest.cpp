#include "Controller/DesktopNotificationCard.h"
#include "Notch/Core/CardFactories.h"
#include "Notch/Core/ChatIdentity.h"
#include "support/DesktopApps.h"
#include "support/TestSupport.h"

#include <QUrl>

namespace {

// Installed applications in the desktop's formats, the session's catalog for the test's length.
class DesktopNotificationCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString program = apps.markerProgram(QStringLiteral("app"), apps.path(QStringLiteral("marker")));
        apps.writeEntry(QStringLiteral("org.example.Chat"),
                        QStringLiteral("Name=Chat\nExec=%1\nIcon=chat\nStartupWMClass=chat-client\n").arg(program));
        apps.writePngIcon(QStringLiteral("chat"), 48, Qt::red);
        apps.writeEntry(QStringLiteral("com.github.eneshecan.WhatsAppForLinux"),
                        QStringLiteral("Name=WhatsApp for Linux\nExec=%1\nIcon=whatsapp\n").arg(program), apps.flatpakExports());
        apps.writeEntry(QStringLiteral("org.telegram.desktop"), QStringLiteral("Name=Telegram Desktop\nExec=%1\n").arg(program));
        apps.writeSvgIcon(QStringLiteral("mail-unread"), Qt::blue);
        catalog = std::make_unique<DesktopAppCatalog>(apps.folders());
        AppCatalog::setShared(catalog.get());
        AppLookup::setShared(&lookup);

        QImage photo(32, 32, QImage::Format_ARGB32);
        photo.fill(Qt::green);
        photoPath = apps.path(QStringLiteral("photo.png"));
        photo.save(photoPath);
    }
    void TearDown() override
    {
        AppLookup::setShared(nullptr);
        AppCatalog::setShared(nullptr);
    }

    DesktopApps apps;
    std::unique_ptr<DesktopAppCatalog> catalog;
    AppLookup lookup;
    QString photoPath;
};

struct CardCase
{
    const char *name;
    const char *appName;
    const char *desktopEntry;
    const char *appIcon;   // %1: the photo's path
    const char *imagePath; // %1: the photo's path
    bool imageData;
    const char *bundle;    // nullptr: none
    const char *shownName;
    QRgb iconColour;       // 0: the bell symbol
};

class DesktopNotificationCardCases : public DesktopNotificationCardTest, public ::testing::WithParamInterface<CardCase>
{
};

const QRgb red = QColor(Qt::red).rgba(), green = QColor(Qt::green).rgba(), blue = QColor(Qt::blue).rgba(),
           yellow = QColor(Qt::yellow).rgba();

} // namespace

TEST_P(DesktopNotificationCardCases, TakeTheirApplicationAndIconInTheDesktopsOrder)
{
    const CardCase &c = GetParam();
    DesktopNotification note;
    note.appName = QString::fromUtf8(c.appName);
    note.desktopEntry = QString::fromUtf8(c.desktopEntry);
    note.iconName = QString::fromUtf8(c.appIcon).arg(photoPath);
    note.imagePath = QString::fromUtf8(c.imagePath).arg(photoPath);
    note.summary = QStringLiteral("Anna");
    if (c.imageData) {
        note.image = QImage(4, 4, QImage::Format_RGB32);
        note.image.fill(Qt::yellow);
    }
    const NotchNotification card = desktopNotificationCard(note, Date(0));
    EXPECT_EQ(card.bundleIdentifier, c.bundle ? std::optional<QString>(QString::fromUtf8(c.bundle)) : std::nullopt);
    EXPECT_EQ(card.appName, QString::fromUtf8(c.shownName));
    if (c.iconColour == 0) {
        ASSERT_TRUE(card.icon.asSymbol());
        EXPECT_EQ(card.icon.asSymbol()->name, QStringLiteral("bell.fill"));
    } else {
        ASSERT_TRUE(card.icon.asImage());
        const QImage &image = *card.icon.asImage();
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), c.iconColour);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopNotificationCardCases,
    ::testing::Values(
        CardCase{"hintNamesTheEntry", "chat", "org.example.Chat", "", "", true, "org.example.Chat", "Chat", red},
        CardCase{"hintWithSuffix", "x", "org.example.Chat.desktop", "", "", false, "org.example.Chat", "Chat", red},
        CardCase{"appNameIsTheWindowClass", "chat-client", "", "", "", false, "org.example.Chat", "Chat", red},
        CardCase{"appNameIsTheDisplayName", "Chat", "", "", "", false, "org.example.Chat", "Chat", red},
        CardCase{"whatsAppClientCountsAsWhatsApp", "WhatsApp for Linux", "com.github.eneshecan.WhatsAppForLinux", "", "",
                 false, "net.whatsapp.WhatsApp", "WhatsApp for Linux", 0},
        CardCase{"telegramKeepsItsOwnIdentifier", "Telegram Desktop", "org.telegram.desktop", "mail-unread", "", false,
                 "org.telegram.desktop", "Telegram Desktop", blue},
        CardCase{"unknownSenderWithThemeIcon", "notify-send", "", "mail-unread", "", false, "notify-send", "notify-send", blue},
        CardCase{"unknownSenderWithFileUri", "Script", "", "file://%1", "", false, "Script", "Script", green},
        CardCase{"unknownSenderPicture", "Script", "org.example.Absent", "", "", true, "org.example.Absent", "Script", yellow},
        CardCase{"unknownSenderImagePath", "Script", "", "", "%1", false, "Script", "Script", green},
        CardCase{"iconNameWithSeparators", "Script", "", "../../icons/chat", "", false, "Script", "Script", 0},
        CardCase{"relativeFile", "Script", "", "photo.png", "", false, "Script", "Script", 0},
        CardCase{"remoteAddress", "Script", "", "https://example.org/x.png", "", false, "Script", "Script", 0},
        CardCase{"nothingAtAll", "", "", "", "", false, nullptr, "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DesktopNotificationCardTest, ADesktopClientsCardCountsAsItsChatService)
{
    DesktopNotification note;
    note.desktopEntry = QStringLiteral("com.github.eneshecan.WhatsAppForLinux");
    note.summary = QStringLiteral("Anna");
    EXPECT_EQ(chatService(desktopNotificationCard(note, Date(0)).bundleIdentifier), std::optional<QString>(QStringLiteral("whatsapp")));
    note.desktopEntry = QStringLiteral("org.telegram.desktop");
    EXPECT_EQ(chatService(desktopNotificationCard(note, Date(0)).bundleIdentifier), std::optional<QString>(QStringLiteral("telegram")));
    EXPECT_EQ(desktopNotificationKey(note).bundle, QStringLiteral("org.telegram.desktop"));
}
