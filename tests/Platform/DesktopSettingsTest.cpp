#include "Platform/DesktopMotionSetting.h"
#include "Platform/GioSettings.h"
#include "Platform/MotionPreference.h"
#include "support/DesktopSchemas.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString interfaceSchema = QStringLiteral("org.gnome.desktop.interface");
const QString animations = QStringLiteral("enable-animations");

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class DesktopSettingsTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        if (!schemas.ok())
            GTEST_SKIP() << schemas.error().toStdString();
        place = std::make_unique<GioSettingsPlace>(GioSettingsPlace::inMemory(schemas.path()));
        kdeglobals = tempDir.filePath(QStringLiteral("kdeglobals"));
    }

    // The desktop as another program changes it: its own GSettings on the same place.
    void setGnomeAnimations(bool on)
    {
        std::unique_ptr<GioSettings> desktop = GioSettings::open(interfaceSchema, {}, *place);
        ASSERT_TRUE(desktop && desktop->setBoolean(animations, on));
    }

    DesktopSchemas schemas;
    std::unique_ptr<GioSettingsPlace> place;
    QString kdeglobals;
};

} // namespace

TEST_F(DesktopSettingsTest, GSettingsReadsWritesAndHearsOtherWriters)
{
    std::unique_ptr<GioSettings> reader = GioSettings::open(interfaceSchema, {}, *place);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->boolean(animations), true) << "the schema's default";
    QSignalSpy changed(reader.get(), &GioSettings::changed);
    setGnomeAnimations(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.contains({animations}); }, 5000));
    EXPECT_EQ(reader->boolean(animations), false);

    // Keys that are missing or hold another type answer nothing and take no writes.
    EXPECT_FALSE(reader->boolean(QStringLiteral("no-such-key")).has_value());
    EXPECT_FALSE(reader->boolean(QStringLiteral("gtk-theme")).has_value());
    EXPECT_EQ(reader->string(animations), QString());
    EXPECT_FALSE(reader->setBoolean(QStringLiteral("gtk-theme"), true));
    EXPECT_FALSE(reader->hasKey(QStringLiteral("no-such-key")));
}

TEST_F(DesktopSettingsTest, GSettingsOpensOnlyWhatExistsWhereItBelongs)
{
    const struct
    {
        const char *name;
        QString schema;
        QString path;
    } refused[] = {
        {"a schema that is not installed", QStringLiteral("org.example.none"), {}},
        {"a relocatable schema without a path", QStringLiteral("org.gnome.desktop.notifications.application"), {}},
        {"a path without its final slash", QStringLiteral("org.gnome.desktop.notifications.application"),
         QStringLiteral("/org/gnome/desktop/notifications/application/x")},
        {"a path with an empty part", QStringLiteral("org.gnome.desktop.notifications.application"),
         QStringLiteral("/org/gnome//x/")},
        {"a fixed schema given a path", interfaceSchema, QStringLiteral("/org/example/")},
    };
    for (const auto &c : refused)
        EXPECT_EQ(GioSettings::open(c.schema, c.path, *place), nullptr) << c.name;
    EXPECT_TRUE(GioSettings::open(QStringLiteral("org.gnome.desktop.notifications.application"),
                                  QStringLiteral("/org/gnome/desktop/notifications/application/org-gnome-evolution/"),
                                  *place));

    // GNOME absent: a folder without compiled schemas has none of them.
    QTemporaryDir empty;
    const GioSettingsPlace bare = GioSettingsPlace::inMemory(empty.path());
    EXPECT_FALSE(bare.hasSchema(interfaceSchema));
    EXPECT_EQ(GioSettings::open(interfaceSchema, {}, bare), nullptr);
}

TEST_F(DesktopSettingsTest, KdeAnimationSpeedIsReadFromKdeglobals)
{
    const struct
    {
        const char *name;
        QByteArray text;
        std::optional<double> factor;
    } cases[] = {
        {"instant", "[KDE]\nAnimationDurationFactor=0\n", 0.0},
        {"slower", "[General]\nColorScheme=Breeze\n\n[KDE]\nAnimationDurationFactor=2\nwidgetStyle=Breeze\n", 2.0},
        {"not set", "[KDE]\nwidgetStyle=Breeze\n", std::nullopt},
        {"in another group", "[General]\nAnimationDurationFactor=0\n", std::nullopt},
        {"not a number", "[KDE]\nAnimationDurationFactor=fast\n", std::nullopt},
        {"not an ini file at all", QByteArray("\x00\xff[KDE\n=\n", 9), std::nullopt},
    };
    for (const auto &c : cases) {
        writeText(kdeglobals, c.text);
        EXPECT_EQ(DesktopMotionSetting::kdeAnimationFactor(kdeglobals), c.factor) << c.name;
    }
    EXPECT_EQ(DesktopMotionSetting::kdeAnimationFactor(tempDir.filePath(QStringLiteral("missing"))), std::nullopt);
}

TEST_F(DesktopSettingsTest, TheDesktopsReduceMotionOptionAppliesLive)
{
    DesktopMotionSetting setting(GioSettings::open(interfaceSchema, {}, *place), kdeglobals);
    ASSERT_TRUE(setting.followsGnome());
    MotionPreference preference(&setting, defaults.get());
    preference.start();
    EXPECT_FALSE(MotionPreference::reduced());
    QSignalSpy changed(&setting, &SystemMotionSetting::changed);

    const struct
    {
        const char *name;
        std::function<void()> change;
        bool reduced;
    } steps[] = {
        {"GNOME switches animations off", [&] { setGnomeAnimations(false); }, true},
        {"KDE's speed set to instant as well", [&] { writeText(kdeglobals, "[KDE]\nAnimationDurationFactor=0\n"); },
         true},
        {"GNOME's back on, KDE's still instant", [&] { setGnomeAnimations(true); }, true},
        // QSettings reads a file again only when its size or time changed, and these steps run
        // within a millisecond: KDE's own rewrite keeps its other keys, so the size differs.
        {"KDE's file replaced with a normal speed",
         [&] {
             writeText(kdeglobals + QStringLiteral(".new"), "[KDE]\nAnimationDurationFactor=1\nwidgetStyle=Breeze\n");
             QFile::remove(kdeglobals);
             QFile::rename(kdeglobals + QStringLiteral(".new"), kdeglobals);
         },
         false},
    };
    for (const auto &step : steps) {
        step.change();
        (void)QTest::qWaitFor([&] { return setting.reduceMotion() == step.reduced; }, 5000);
        ASSERT_EQ(setting.reduceMotion(), step.reduced);
        EXPECT_EQ(MotionPreference::reduced(), step.reduced) << step.name;
        EXPECT_EQ(preference.systemReduce(), step.reduced) << step.name;
    }
    // Only the changes of the combined option were told.
    EXPECT_EQ(changed.count(), 2);
    MotionPreference::setReduced(false);
}

TEST_F(DesktopSettingsTest, WithoutGnomesSchemasOnlyKdeCounts)
{
    QTemporaryDir empty;
    writeText(kdeglobals, "[KDE]\nAnimationDurationFactor=0\n");
    std::unique_ptr<DesktopMotionSetting> setting =
        DesktopMotionSetting::create(GioSettingsPlace::inMemory(empty.path()));
    EXPECT_FALSE(setting->followsGnome());
    // The configuration folder of this run is not the test's: ask through a setting of its own.
    DesktopMotionSetting kde(nullptr, kdeglobals);
    EXPECT_TRUE(kde.reduceMotion());
    DesktopMotionSetting neither(nullptr, QString());
    EXPECT_FALSE(neither.reduceMotion());
}
