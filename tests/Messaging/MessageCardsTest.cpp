/*
 * Checks two parts of the shell's own message cards: consumeJustUpdated and the two ready-made
 * ShellCards notifications. consumeJustUpdated reads the just-updated record from Defaults and
 * reports whether it matches the running version. Each test builds its own Defaults file in a
 * temporary folder, so no state carries between tests.
 */
#include "App/ShellCards.h"
#include "Support/Defaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MessageCards, JustUpdatedCountsOnceAndOnlyForThisVersion)
{
    // The temporary folder keeps the defaults file apart from real settings and is removed when
    // the test ends.
    QTemporaryDir folder;
    Defaults defaults(folder.filePath("defaults.json"));
    EXPECT_FALSE(consumeJustUpdated(defaults, "1.4.0")) << "absent";

    // The record holds version text. A match returns true once and deletes the key, so a second
    // call in the same run finds nothing.
    defaults.set(justUpdatedKey, QStringLiteral("1.4.0"));
    EXPECT_TRUE(consumeJustUpdated(defaults, "1.4.0"));
    EXPECT_FALSE(defaults.contains(justUpdatedKey));
    EXPECT_FALSE(consumeJustUpdated(defaults, "1.4.0")) << "once per launch";

    // A record for another version returns false but is still deleted, so it cannot linger into a
    // later launch.
    defaults.set(justUpdatedKey, QStringLiteral("1.3.9"));
    EXPECT_FALSE(consumeJustUpdated(defaults, "1.4.0"));
    EXPECT_FALSE(defaults.contains(justUpdatedKey)) << "an older version's record goes too";

    defaults.set(justUpdatedKey, QStringLiteral("1.4"));
    EXPECT_FALSE(consumeJustUpdated(defaults, "1.4.0")) << "compared as text, not as a number";
}

TEST(MessageCards, TheShellsCardsAreTheProgramsOwnMessages)
{
    // Both cards are built by static calls with no arguments, so their fields depend on no state.
    const NotchNotification updated = ShellCards::updateInstalled();
    EXPECT_EQ(updated.kind, NotchNotification::Kind::message);
    EXPECT_EQ(updated.appName, "Quillanthor");
    EXPECT_EQ(updated.title, "Goditi il nuovo aggiornamento");
    EXPECT_TRUE(updated.updateCelebration);
    EXPECT_FALSE(updated.wave);
    ASSERT_TRUE(updated.icon.asSymbol());
    EXPECT_EQ(updated.icon.asSymbol()->name, "sparkles");

    const NotchNotification latest = ShellCards::alreadyLatest();
    EXPECT_EQ(latest.kind, NotchNotification::Kind::message);
    EXPECT_EQ(latest.title, "Hai già l'ultima versione di Quillanthor!");
    EXPECT_FALSE(latest.updateCelebration);
    // bundleIdentifier is tested as a bool, so it is an optional that this card leaves empty.
    EXPECT_FALSE(latest.bundleIdentifier);
    EXPECT_EQ(latest.stackCount, 1);
    ASSERT_TRUE(latest.icon.asSymbol());
    EXPECT_EQ(latest.icon.asSymbol()->name, "checkmark.circle.fill");
    EXPECT_NE(latest.id(), ShellCards::alreadyLatest().id()) << "a new card each time";
}

} // namespace
