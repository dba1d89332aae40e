/*
 * Checks how NotificationApps builds its list of notifying applications and keeps the user's
 * exclusions. SetUp fills the installed-app catalog with six applications before the object under
 * test is created. Each test then writes the sender property lists under the temporary home, or
 * stores values in the defaults, and only afterwards calls reload() or reads the stored state. The
 * results are checked through the listed names, the stored arrays and the counts of the change
 * signals.
 */
#include "MessageStoreFixture.h"
#include "Notch/Core/AppPriority.h"
#include "Notifications/NotificationApps.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Builds one sender dictionary in the shape the preference files use. The default argument is a
// null QJsonValue, so a call without a path leaves out the "path" key entirely instead of storing
// null.
QJsonObject entry(const QString &bundleID, const QJsonValue &path = QJsonValue())
{
    QJsonObject e{{"bundle-id", bundleID}, {"flags", 41951254}, {"content_visibility", 0}};
    if (!path.isNull())
        e.insert("path", path);
    return e;
}

// Keeps the list order, so a single comparison checks both which applications are listed and how
// they are sorted.
QStringList names(const QList<NotificationApp> &apps)
{
    QStringList out;
    for (const NotificationApp &app : apps)
        out.append(app.name);
    return out;
}

} // namespace

class NotificationAppsTest : public MessageStoreTest
{
protected:
    void SetUp() override
    {
        MessageStoreTest::SetUp();
        // Each bundle ID is the name with its spaces and dots removed, so "App 10" becomes
        // com.example.App10 and "Xcode.app" becomes com.example.Xcodeapp. The display name keeps
        // its dot, and the listing test expects it shown as "Xcode".
        for (const char *name : {"App 10", "App 2", "alfa", "Beta", "Alfa Due", "Xcode.app"})
            install(QStringLiteral("com.example.") + QString::fromLatin1(name).remove(' ').remove('.'), name);
        // The own identifier is passed in mixed case, and the listing test expects the entry
        // "com.quill.notch" to be left out. Own-app filtering therefore ignores case.
        apps = std::make_unique<NotificationApps>(defaults.get(), QStringLiteral("COM.quill.Notch"));
    }

    // Registers the application with an empty icon, so the tests depend only on the identifier and
    // the name.
    void install(const QString &bundleID, const QString &name)
    {
        catalog.install(InstalledApp{bundleID, name, QImage()});
    }

    // Index 0 is the group-container file, which is read first. The fallback test shows that the
    // ncprefs file at index 1 is used when this one gives no usable sender list.
    QString groupFile() const { return NotificationApps::preferenceFiles().at(0); }
    QString ncprefsFile() const { return NotificationApps::preferenceFiles().at(1); }

    // The value goes through the fixture's "plist" command, so the file on disk is a real property
    // list and not JSON text.
    void writePlist(const QString &path, const QJsonValue &value)
    {
        buildStoreFixture({{"cmd", "plist"}, {"path", path}, {"value", value}});
    }

    std::unique_ptr<NotificationApps> apps;
};

TEST_F(NotificationAppsTest, ThePreferenceFilesLiveUnderTheHome)
{
    EXPECT_EQ(groupFile(),
              homePath("Library/Group Containers/group.com.apple.usernoted/Library/Preferences/"
                       "group.com.apple.usernoted.plist"));
    EXPECT_EQ(ncprefsFile(), homePath("Library/Preferences/com.apple.ncprefs.plist"));
}

// The expected list sorts names without regard to case and compares digits as numbers ("App 2"
// before "App 10"). It drops the system-center entry, the own app, uninstalled senders whose path
// is missing or is not an existing application bundle, and the entry without an ID. It still keeps
// a sender outside the catalog whose bundle folder exists.
TEST_F(NotificationAppsTest, ListsInstalledSendersOnceInTheFileManagersOrder)
{
    // This folder exists on disk but is not in the catalog, so its row can only be named after the
    // folder; the expected name is "Fuori Catalogo".
    const QString installedBundle = tempDir.filePath("Applications/Fuori Catalogo.app");
    ASSERT_TRUE(QDir().mkpath(installedBundle));
    writePlist(
        groupFile(),
        QJsonObject{
            {"apps",
             QJsonArray{entry("com.example.App10"), entry("com.example.App2"), entry("com.example.Beta"),
                        entry("COM.EXAMPLE.BETA"), entry("com.example.alfa"), entry("com.example.AlfaDue"),
                        entry("com.example.Xcodeapp"), entry("_SYSTEM_CENTER_:com.apple.x"), entry("com.quill.notch"),
                        entry("com.example.gone"), entry("com.example.gone2", "/nowhere/Gone.app"),
                        entry("com.example.notapp", tempDir.path()), entry("org.example.outside", installedBundle),
                        QJsonObject{{"path", "/Applications/NoId.app"}}}}});
    // The spy is attached after the file is written, so it counts only the signals emitted by the
    // reloads below.
    QSignalSpy changed(apps.get(), &NotificationApps::appsChanged);
    apps->reload();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(names(apps->apps()),
              (QStringList{"alfa", "Alfa Due", "App 2", "App 10", "Beta", "Fuori Catalogo", "Xcode"}));

    // The first of two case variants stands, its spelling kept.
    const NotificationApp beta = apps->apps().at(4);
    EXPECT_EQ(beta.bundleID, "com.example.Beta");
    // id() is the lower-cased form of the ID, which is the form that duplicates are matched by.
    EXPECT_EQ(beta.id(), "com.example.beta");
    EXPECT_EQ(apps->apps().at(5).bundleID, "org.example.outside");

    // A second reload of unchanged files must not emit appsChanged again, so the count stays at 1.
    apps->reload();
    EXPECT_EQ(changed.count(), 1);
}

// Both names compare equal when case is ignored. com.two.Same is installed later but listed first
// in the file, so it must come first: ties keep the order of the preference file.
TEST_F(NotificationAppsTest, EqualNamesKeepThePreferencesOrder)
{
    install("com.one.Same", "Uguale");
    install("com.two.Same", "uguale");
    writePlist(ncprefsFile(), QJsonObject{{"apps", QJsonArray{entry("com.two.Same"), entry("com.one.Same")}}});
    apps->reload();
    ASSERT_EQ(apps->apps().size(), 2);
    EXPECT_EQ(apps->apps().at(0).bundleID, "com.two.Same");
}

// Each case spoils the group file in a different way. The ncprefs file, which lists only Beta,
// must then supply the list.
TEST_F(NotificationAppsTest, AFileWithoutAUsableSenderListFallsBackToTheNext)
{
    struct Case
    {
        const char *name;
        std::optional<QJsonValue> groupContent; // none: no file; a string: raw bytes
    };
    const std::vector<Case> cases = {
        {"no group file", std::nullopt},
        {"no apps key", QJsonObject{{"other", 1}}},
        {"an empty apps array", QJsonObject{{"apps", QJsonArray{}}}},
        {"apps that are not all dictionaries", QJsonObject{{"apps", QJsonArray{entry("com.example.alfa"), "x"}}}},
        {"a top level that is an array", QJsonArray{QJsonObject{{"apps", QJsonArray{entry("com.example.alfa")}}}}},
        {"no property list at all", QJsonValue("garbage")},
    };
    writePlist(ncprefsFile(), QJsonObject{{"apps", QJsonArray{entry("com.example.Beta")}}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so the no-file case really starts without one.
        QFile::remove(groupFile());
        // A string value stands for raw file bytes written as is. Any other value is written as a
        // property list, and an empty optional leaves the file removed.
        if (c.groupContent && c.groupContent->isString()) {
            writeFile(groupFile(), 0);
            QFile file(groupFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.groupContent->toString().toUtf8());
        } else if (c.groupContent) {
            writePlist(groupFile(), *c.groupContent);
        }
        apps->reload();
        EXPECT_EQ(names(apps->apps()), QStringList{"Beta"});
    }

    // With neither file present there is nothing to fall back to, so the list must be empty rather
    // than built from the catalog.
    QFile::remove(ncprefsFile());
    apps->reload();
    EXPECT_TRUE(apps->apps().isEmpty());
}

// setShown(id, false) adds the lower-cased ID to the exclusions. The stored array must be sorted:
// Zeta is added first but stored after alfa.
TEST_F(NotificationAppsTest, ExclusionsAreStoredLowerCasedAndSorted)
{
    QSignalSpy excludedChanged(apps.get(), &NotificationApps::excludedChanged);
    apps->setShown("Com.Example.Zeta", false);
    apps->setShown("COM.EXAMPLE.alfa", false);
    EXPECT_EQ(defaults->value("notificationExcludedApps"), QJsonArray({"com.example.alfa", "com.example.zeta"}));
    EXPECT_EQ(apps->excludedList(), (QStringList{"com.example.alfa", "com.example.zeta"}));
    EXPECT_EQ(excludedChanged.count(), 2);

    // Showing an application that is not excluded changes nothing but still writes the array.
    defaults->remove("notificationExcludedApps");
    apps->setShown("com.example.beta", true);
    EXPECT_EQ(excludedChanged.count(), 2);
    EXPECT_EQ(defaults->value("notificationExcludedApps"), QJsonArray({"com.example.alfa", "com.example.zeta"}));

    // Removing an exclusion matches the stored ID whatever the case of the argument.
    apps->setShown("Com.Example.ZETA", true);
    EXPECT_EQ(defaults->value("notificationExcludedApps"), QJsonArray({"com.example.alfa"}));

    // A new list starts from what was stored, and so does the priority list.
    EXPECT_EQ(NotificationApps(defaults.get()).excluded(), QSet<QString>{"com.example.alfa"});
    // AppPriority shares the same defaults. Recording an excluded app, even with a different case,
    // must leave it unranked.
    AppPriority priority(defaults.get());
    priority.record(QStringLiteral("com.example.Alfa"), QStringLiteral("Alfa"));
    EXPECT_EQ(priority.rank(QStringLiteral("com.example.alfa")), AppPriority::unranked);
}

// loadExcluded accepts only an array in which every element is a string, and it lower-cases each
// one. A mixed array or a lone string yields an empty set, not a partial one.
TEST_F(NotificationAppsTest, StoredExclusionsMustBeAStringArray)
{
    struct Case
    {
        const char *name;
        QJsonValue stored;
        QSet<QString> excluded;
    };
    const std::vector<Case> cases = {
        {"missing", QJsonValue(QJsonValue::Undefined), {}},
        {"strings in any case", QJsonArray{"Com.A", "b"}, {"com.a", "b"}},
        {"a mixed array is none", QJsonArray{"com.a", 3}, {}},
        {"a single string is none", QJsonValue("com.a"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.isUndefined())
            defaults->remove("notificationExcludedApps");
        else
            defaults->set("notificationExcludedApps", c.stored);
        EXPECT_EQ(NotificationApps::loadExcluded(defaults.get()), c.excluded);
    }
}

// Both IDs are excluded before any reload, while the list is still empty, so the count is 0. It
// counts exclusions that match listed rows, not the size of the exclusion set.
TEST_F(NotificationAppsTest, TheExcludedCountCountsListedApplicationsOnly)
{
    apps->setShown("com.example.alfa", false);
    apps->setShown("com.example.notlisted", false);
    EXPECT_EQ(apps->excludedCount(), 0);

    // After the reload only alfa is both listed and excluded. The count therefore becomes 1 and
    // excludedCountChanged fires once.
    writePlist(ncprefsFile(), QJsonObject{{"apps", QJsonArray{entry("com.example.alfa"), entry("com.example.Beta")}}});
    QSignalSpy countChanged(apps.get(), &NotificationApps::excludedCountChanged);
    apps->reload();
    EXPECT_EQ(apps->excludedCount(), 1);
    EXPECT_EQ(countChanged.count(), 1);

    // Assigning the same set tells no one.
    QSignalSpy excludedChanged(apps.get(), &NotificationApps::excludedChanged);
    apps->setExcluded(apps->excluded());
    EXPECT_EQ(excludedChanged.count(), 0);
}

// Empty data, a bare binary-plist header, and a property list whose top level is not a dictionary
// all give an empty optional. Inside the array, an entry with a non-string bundle-id is skipped. A
// path that is not a string becomes nullopt while the entry is kept.
TEST(NotificationPreferenceEntries, ReadsTheSenderEntriesOfAPropertyList)
{
    EXPECT_FALSE(notificationPreferenceEntries(QByteArray()));
    EXPECT_FALSE(notificationPreferenceEntries("bplist00"));
    EXPECT_FALSE(notificationPreferenceEntries("<?xml version=\"1.0\"?><plist><string>x</string></plist>"));
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>apps</key><array>"
        "<dict><key>bundle-id</key><string>com.a</string><key>path</key><string>/A.app</string></dict>"
        "<dict><key>bundle-id</key><integer>3</integer></dict>"
        "<dict><key>bundle-id</key><string>com.b</string><key>path</key><integer>1</integer></dict>"
        "</array></dict></plist>";
    const auto entries = notificationPreferenceEntries(xml);
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (QList<NotificationPreferenceEntry>{{"com.a", "/A.app"}, {"com.b", std::nullopt}}));
}

// The bytes after the NUL ("b") must not appear in the ID; parsing has to finish instead of
// stopping the process.
TEST(NotificationPreferenceEntries, AStringHoldingANulByteIsReadNotAborted)
{
    // Found by fuzzing: the property-list library asserted, and so aborted, when a string of an
    // XML file held a NUL byte. It keeps such a string up to the NUL.
    const QByteArray xml = QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>apps</key><array><dict>"
                                      "<key>bundle-id</key><string>com.a")
        + QByteArray(1, '\0') + QByteArray("b</string></dict></array></dict></plist>");
    const auto entries = notificationPreferenceEntries(xml);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1);
    EXPECT_EQ(entries->first().bundleID, QStringLiteral("com.a"));
}

// On this desktop no preference file lists the senders: the settings' list of applications was
// empty. It now holds the installed applications that say they notify or were seen notifying.
TEST_F(NotificationAppsTest, TheDesktopsSendersAreThoseWhoseEntrySaysSoOrThatNotifiedOnTheBus)
{
    // Evolution declares that it uses notifications, so it is listed without ever having been
    // seen.
    InstalledApp declares{QStringLiteral("org.gnome.Evolution"), QStringLiteral("Evolution"), QImage()};
    declares.usesNotifications = true;
    declares.desktopId = declares.bundleIdentifier;
    catalog.install(declares);
    // ZapZap declares nothing. It is listed only because its bundle identifier is remembered
    // below, and its desktop ID differs from that identifier.
    InstalledApp sawOne{QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("ZapZap"), QImage()};
    sawOne.desktopId = QStringLiteral("com.rtosta.zapzap");
    catalog.install(sawOne);
    // The own app declares notifications too, but must still be left out of the list.
    InstalledApp own{QStringLiteral("com.quill.notch"), QStringLiteral("Quill"), QImage()};
    own.usesNotifications = true;
    catalog.install(own);

    // rememberSender stores IDs lower-cased and once each: the second WhatsApp call differs only
    // in case and adds nothing. The uninstalled sender is stored but never listed.
    NotificationApps::rememberSender(QStringLiteral("net.whatsapp.WhatsApp"), defaults.get());
    NotificationApps::rememberSender(QStringLiteral("NET.whatsapp.whatsapp"), defaults.get());
    NotificationApps::rememberSender(QStringLiteral("com.example.uninstalled"), defaults.get());
    EXPECT_EQ(defaults->array(QStringLiteral("desktopNotificationSenders")),
              QJsonArray({QStringLiteral("net.whatsapp.whatsapp"), QStringLiteral("com.example.uninstalled")}));

    apps->reload();
    EXPECT_EQ(names(apps->apps()), (QStringList{QStringLiteral("Evolution"), QStringLiteral("ZapZap")}));
    // The row is the client's own entry; the service it stands for is kept beside it.
    EXPECT_EQ(apps->apps().at(1).bundleID, QStringLiteral("com.rtosta.zapzap"));
    EXPECT_EQ(apps->apps().at(1).programID, QStringLiteral("net.whatsapp.WhatsApp"));
}

// Stores one sender more than the limit. The first one, app0, must be dropped and the newest kept,
// so the stored array acts as a queue of fixed size.
TEST_F(NotificationAppsTest, RemembersAtMostSoManySendersForgettingTheOldestFirst)
{
    for (int i = 0; i <= NotificationApps::rememberedSenders; ++i)
        NotificationApps::rememberSender(QStringLiteral("com.example.app%1").arg(i), defaults.get());
    const QSet<QString> kept = NotificationApps::rememberedSenderIds(defaults.get());
    EXPECT_EQ(kept.size(), NotificationApps::rememberedSenders);
    EXPECT_FALSE(kept.contains(QStringLiteral("com.example.app0")));
    EXPECT_TRUE(kept.contains(QStringLiteral("com.example.app%1").arg(NotificationApps::rememberedSenders)));
    // A stored value that is not an array gives no remembered senders.
    defaults->set(QStringLiteral("desktopNotificationSenders"), QStringLiteral("not a list"));
    EXPECT_TRUE(NotificationApps::rememberedSenderIds(defaults.get()).isEmpty());
}
