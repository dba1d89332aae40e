/*
 * Tests how SystemBanners turns off the desktop's own notification popups for applications and
 * later puts them back, on two desktops. The KDE fixture edits a plasmanotifyrc file under a
 * temporary config home. The Xfce fixture talks to a real xfconfd on a private session bus. Each
 * fixture builds SystemBanners on the VirtualTimeTest defaults and scheduler and hands it a
 * backend with setDesktop before any apply call. The tests then check the written settings, the
 * styles remembered under savedStylesKey and the status texts. A separate table test checks that
 * KConfigText adds its edits without rewriting the text it parsed.
 */
#include "Notifications/SystemBanners.h"
#include "Notifications/SystemBannersKde.h"
#include "Notifications/SystemBannersXfce.h"
#include "support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Answers an empty array when the file cannot be opened, so a missing settings file later parses
// as empty text instead of failing here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent directories first, because the config tree under the temporary directory does
// not exist yet. Success needs both a successful open and a write of every byte.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Plasma's notification settings as a user's session has them: Thunderbird configured by hand,
// Konversation's popups off, other groups and comments that must stay as they are.
const QByteArray plasmaSettings = "# written by Plasma\n"
                                  "[Applications][thunderbird]\n"
                                  "ShowInHistory=false\n"
                                  "\n"
                                  "[Applications][org.kde.konversation]\n"
                                  "ShowPopups=false\n"
                                  "\n"
                                  "[DoNotDisturb]\n"
                                  "WhenScreensMirrored=false\n";

// Every test starts from plasmaSettings in a fresh config home. The lambda given to KdeAppBanners
// answers a fixed list of two application entries, and one of them already has its own group in
// the file.
class KdeBannersTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        configHome = tempDir.filePath(QStringLiteral("config"));
        ASSERT_TRUE(writeFile(configHome + QStringLiteral("/plasmanotifyrc"), plasmaSettings));
        banners = std::make_unique<SystemBanners>(defaults.get(), scheduler.get());
        banners->setDesktop(std::make_unique<KdeAppBanners>(configHome, [] {
            return QStringList{QStringLiteral("org.gnome.Evolution"), QStringLiteral("thunderbird")};
        }));
    }
    // Rereads and reparses the file on each call, so every check sees what the backend actually
    // wrote to disk.
    KConfigText settings() const { return KConfigText::parse(readAll(configHome + QStringLiteral("/plasmanotifyrc"))); }
    // nullopt means the ShowPopups key is missing from the [Applications][entry] group, which the
    // tests keep apart from an explicit "false".
    std::optional<QString> popups(const QString &entry) const
    {
        return settings().value({QStringLiteral("Applications"), entry}, QStringLiteral("ShowPopups"));
    }
    // The styles SystemBanners remembered so it can put them back; an empty object when the key is
    // unset.
    QJsonObject saved() const { return defaults->dictionary(SystemBanners::savedStylesKey).value_or(QJsonObject()); }

    QString configHome;
    std::unique_ptr<SystemBanners> banners;
};

} // namespace

TEST_F(KdeBannersTest, HidesThePopupsOfTheApplicationsTheNotchShowsAndPutsThemBack)
{
    // Entries in this list are left untouched, so in this first round only the other listed
    // application is affected.
    defaults->set("notificationExcludedApps", QJsonArray{"thunderbird"});
    EXPECT_TRUE(banners->apply(true, false));
    EXPECT_EQ(popups(QStringLiteral("org.gnome.Evolution")), QStringLiteral("false"));
    EXPECT_EQ(popups(QStringLiteral("thunderbird")), std::nullopt) << "an excluded application keeps its popups";
    EXPECT_EQ(popups(QStringLiteral("org.kde.konversation")), QStringLiteral("false"));
    // Only one application is remembered, with the value 8. The other group in the file had its
    // popups off already, so restoring must never touch it.
    EXPECT_EQ(saved(), (QJsonObject{{"org.gnome.Evolution", 8}})) << "Konversation's were off already";
    EXPECT_EQ(banners->lastResult(), "Banner di KDE Plasma nascosti: 1 app senza banner");
    EXPECT_TRUE(banners->diagnosticsText().startsWith("Banner di KDE Plasma\n")) << banners->diagnosticsText().toStdString();

    // Excluding Evolution instead: its popups come back, Thunderbird's go.
    defaults->set("notificationExcludedApps", QJsonArray{"org.gnome.evolution"});
    EXPECT_TRUE(banners->apply(true, false));
    // The application that is no longer hidden gets an explicit "true" instead of losing the key,
    // while the newly hidden one gets "false".
    EXPECT_EQ(popups(QStringLiteral("org.gnome.Evolution")), QStringLiteral("true"));
    EXPECT_EQ(popups(QStringLiteral("thunderbird")), QStringLiteral("false"));

    // apply(false, …) turns the hiding off: the remembered style goes back into the file and
    // savedStylesKey is removed from the defaults.
    EXPECT_TRUE(banners->apply(false, false));
    EXPECT_EQ(popups(QStringLiteral("thunderbird")), QStringLiteral("true"));
    EXPECT_EQ(popups(QStringLiteral("org.kde.konversation")), QStringLiteral("false")) << "the user's own choice stays";
    EXPECT_FALSE(defaults->contains(SystemBanners::savedStylesKey));
    const QByteArray written = readAll(configHome + QStringLiteral("/plasmanotifyrc"));
    // The restored key is written inside the existing group, right after that group's own key; the
    // leading comment stays first and the unrelated DoNotDisturb group survives unchanged.
    EXPECT_TRUE(written.startsWith("# written by Plasma\n[Applications][thunderbird]\nShowInHistory=false\nShowPopups=true\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("[DoNotDisturb]\nWhenScreensMirrored=false\n")) << written.toStdString();
}

// Each case parses some text, lists its Applications subgroups, adds a key to a new
// [Applications][z] group and reads it back. Malformed headers (unclosed, a stray bracket, three
// levels deep) give no subgroups, a repeated group is listed once in first-seen order, and CRLF
// endings still parse.
TEST(KConfigText, EditsOnlyWhatItChangesAndReadsHostileLinesAsNothing)
{
    const struct
    {
        const char *name;
        QByteArray text;
        QStringList subgroups;
    } cases[] = {
        {"empty", "", {}},
        {"no header", "ShowPopups=false\n", {}},
        {"unclosed header", "[Applications][x\nShowPopups=false\n", {}},
        {"bracket in a name", "[Applications][a]b]\nShowPopups=false\n", {}},
        {"deeper group", "[Applications][a][b]\nShowPopups=false\n", {}},
        {"two apps, one twice", "[Applications][a]\n[Applications][b]\n[Applications][a]\n", {"a", "b"}},
        {"crlf", "[Applications][a]\r\nShowPopups=false\r\n", {"a"}},
    };
    for (const auto &c : cases) {
        KConfigText text = KConfigText::parse(c.text);
        EXPECT_EQ(text.subgroups(QStringLiteral("Applications")), c.subgroups) << c.name;
        text.setValue({QStringLiteral("Applications"), QStringLiteral("z")}, QStringLiteral("ShowPopups"), QStringLiteral("false"));
        EXPECT_EQ(KConfigText::parse(text.toBytes()).value({QStringLiteral("Applications"), QStringLiteral("z")},
                                                            QStringLiteral("ShowPopups")),
                  QStringLiteral("false"))
            << c.name;
        // Whatever the input, the edit is only appended: the original bytes, malformed or not,
        // come back unchanged as the prefix of the output.
        EXPECT_TRUE(text.toBytes().startsWith(c.text)) << c.name;
    }
}

namespace {

// xfconfd, Xfce's settings service, on a private session bus, with the notification daemon's
// channel as xfce4-notifyd leaves it: two senders known, one the user muted.
class XfceBannersTest : public VirtualTimeTest
{
protected:
    // The order matters. The channel file must exist before xfconfd starts, and the private
    // dbus-daemon must print its address before xfconfd or the test connection can use it. open is
    // then retried, because xfconfd needs a moment to answer on the bus.
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // A fixed multiarch library path; when the binary is absent the whole test is skipped
        // instead of failed.
        const QString xfconfd = QStringLiteral("/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd");
        if (!QFile::exists(xfconfd))
            GTEST_SKIP() << "needs xfconfd (package xfconf; scripts/setup.sh installs it)";
        const QString channelFile =
            tempDir.filePath(QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml/xfce4-notifyd.xml"));
        // xfconfd reads this per-channel XML from XDG_CONFIG_HOME. It lists three known senders,
        // and the muted list already holds one of them, which the tests treat as the user's own
        // choice.
        ASSERT_TRUE(writeFile(channelFile, R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-notifyd" version="1.0">
  <property name="applications" type="empty">
    <property name="known_applications" type="array">
      <value type="string" value="Thunderbird"/>
      <value type="string" value="Evolution"/>
      <value type="string" value="Pidgin"/>
    </property>
    <property name="muted_applications" type="array">
      <value type="string" value="Pidgin"/>
    </property>
  </property>
</channel>
)"));
        // A call that comes before the started xfconfd owns its name makes the bus start one of its
        // own: it must read this test's settings too, not the shared home's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), tempDir.filePath(QStringLiteral("config")));
        daemon.setProcessEnvironment(environment);
        // --print-address=1 makes the daemon write its bus address on stdout, read below as its
        // first line. --nofork keeps it a child of this QProcess, so TearDown can terminate it.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return daemon.canReadLine(); }, 5000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // A unique connection name, so TearDown can drop exactly this test's connection with
        // disconnectFromBus.
        connectionName = QUuid::createUuid().toString();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        xfconf.setProcessEnvironment(environment);
        xfconf.start(xfconfd, {});
        ASSERT_TRUE(xfconf.waitForStarted(5000));
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, connectionName));
        std::unique_ptr<XfceAppBanners> xfce;
        // open answers null until xfconfd responds, so it is polled for up to ten seconds before
        // the fixture gives up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (xfce = XfceAppBanners::open(*bus, entryOf)) != nullptr; }, 10000));
        banners = std::make_unique<SystemBanners>(defaults.get(), scheduler.get());
        banners->setDesktop(std::move(xfce));
    }
    // Objects that use the bus go first, then the named connection, then xfconfd before the bus
    // daemon it is attached to.
    void TearDown() override
    {
        banners.reset();
        bus.reset();
        if (!connectionName.isEmpty())
            QDBusConnection::disconnectFromBus(connectionName);
        for (QProcess *process : {&xfconf, &daemon}) {
            process->terminate();
            process->waitForFinished(3000);
        }
        VirtualTimeTest::TearDown();
    }
    // The names the daemon knows, as the catalog finds their entries.
    static std::optional<QString> entryOf(const QString &name)
    {
        if (name == QLatin1String("Thunderbird"))
            return QStringLiteral("thunderbird");
        if (name == QLatin1String("Evolution"))
            return QStringLiteral("org.gnome.Evolution");
        return std::nullopt;
    }
    // Reads the muted list straight from xfconfd, independently of the backend under test. A
    // failed call answers an empty list, which is how a dropped property shows up here.
    QStringList muted() const
    {
        QDBusMessage get = QDBusMessage::createMethodCall(XfceAppBanners::service, QStringLiteral("/org/xfce/Xfconf"),
                                                          QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetProperty"));
        get << XfceAppBanners::channel << XfceAppBanners::mutedProperty;
        const QDBusMessage reply = bus->call(get);
        QStringList names;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return names;
        // The array may arrive as a plain variant list or as a still-marshalled QDBusArgument, and
        // each element may be wrapped in a QDBusVariant; both layers are unwrapped.
        const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
        QVariantList items = value.toList();
        if (value.canConvert<QDBusArgument>())
            value.value<QDBusArgument>() >> items;
        for (const QVariant &item : std::as_const(items))
            names << (item.canConvert<QDBusVariant>() ? item.value<QDBusVariant>().variant().toString() : item.toString());
        return names;
    }

    QProcess daemon;
    QProcess xfconf;
    QString address;
    QString connectionName;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<SystemBanners> banners;
};

} // namespace

TEST_F(XfceBannersTest, MutesTheApplicationsTheNotchShowsAndPutsThemBack)
{
    defaults->set("notificationExcludedApps", QJsonArray{"thunderbird"});
    EXPECT_TRUE(banners->apply(true, false));
    // The newly muted sender is appended after the user's entry, and the excluded one stays off
    // the list.
    EXPECT_EQ(muted(), (QStringList{QStringLiteral("Pidgin"), QStringLiteral("Evolution")}))
        << "an excluded application keeps its popups";
    EXPECT_EQ(banners->lastResult(), "Banner di Xfce nascosti: 1 app senza banner");
    EXPECT_EQ(defaults->dictionary(SystemBanners::savedStylesKey).value_or(QJsonObject()),
              (QJsonObject{{"org.gnome.Evolution", 8}}))
        << "Pidgin was muted by the user: not remembered";

    // Restoring removes only what the backend added: the user's entry stays, and the status
    // reports one application restored.
    EXPECT_TRUE(banners->apply(false, false));
    EXPECT_EQ(muted(), QStringList{QStringLiteral("Pidgin")}) << "the user's own choice stays";
    EXPECT_EQ(banners->lastResult(), "Stili originali rimessi a 1 app");
}

// Once the user's own list empties, xfconfd drops the property rather than keep an empty array.
TEST_F(XfceBannersTest, ALastUnmutedApplicationEmptiesTheList)
{
    // bannerApps follows the channel's order. key is the xfconf name, desktopId comes from
    // entryOf, and showBanners is false for muted senders.
    const QList<DesktopAppBanners::App> apps = XfceAppBanners::open(*bus, entryOf)->bannerApps();
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps.at(2).key, QStringLiteral("Pidgin"));
    EXPECT_FALSE(apps.at(2).showBanners);
    EXPECT_EQ(apps.at(1).desktopId, QStringLiteral("org.gnome.Evolution"));
    // Unmuting the only muted sender leaves nothing in the list, so muted() answers empty, whether
    // the array is now empty or gone.
    EXPECT_TRUE(XfceAppBanners::open(*bus, entryOf)->setShowBanners(apps.at(2), true));
    EXPECT_TRUE(muted().isEmpty());
}
