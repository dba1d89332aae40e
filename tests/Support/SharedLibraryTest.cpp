/*
 * Checks SharedLibrary, which opens a shared library by file name, or with
 * Opening::IfAlreadyLoaded only finds one already in the process, and resolves symbols into typed
 * function pointers. When a symbol is absent, resolve returns false, sets the pointer to null and
 * records the name in missing. complete is false once anything is missing or the library failed to
 * open, and error then names the library.
 */
#include "Support/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// libheif is installed for the tray but never linked: it is loaded only when asked to be.
TEST(SharedLibraryTest, ALibraryIsFoundAmongTheLoadedOnesOnlyOnceItIsLoaded)
{
    const SharedLibrary notYet("libheif.so.1", SharedLibrary::Opening::IfAlreadyLoaded);
    EXPECT_FALSE(notYet.isOpen());
    EXPECT_TRUE(notYet.error().contains(QStringLiteral("libheif.so.1"))) << notYet.error().toStdString();

    // Opening without IfAlreadyLoaded loads the library into the process.
    SharedLibrary loaded("libheif.so.1");
    ASSERT_TRUE(loaded.isOpen()) << loaded.error().toStdString();
    const char *(*version)() = nullptr;
    EXPECT_TRUE(loaded.resolve(version, "heif_get_version"));
    ASSERT_NE(version, nullptr);
    EXPECT_GT(std::strlen(version()), 0u);
    EXPECT_TRUE(loaded.complete());

    // After the load above, the lookup among the loaded libraries succeeds.
    EXPECT_TRUE(SharedLibrary("libheif.so.1", SharedLibrary::Opening::IfAlreadyLoaded).isOpen());
}

TEST(SharedLibraryTest, TheFunctionsItLacksAreNamedAndTheTableIsNotComplete)
{
    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.isOpen()) << math.error().toStdString();
    double (*cosine)(double) = nullptr;
    void (*none)() = reinterpret_cast<void (*)()>(&std::abort);
    double (*alsoNone)(double) = nullptr;
    EXPECT_TRUE(math.resolve(cosine, "cos"));
    EXPECT_FALSE(math.resolve(none, "no_such_function"));
    EXPECT_FALSE(math.resolve(alsoNone, "nor_this_one"));
    EXPECT_EQ(none, nullptr) << "a function not found points at nothing, not at what it pointed at before";
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_FALSE(math.complete());
    // missing lists the failed names in the order they were resolved.
    EXPECT_EQ(math.missing(), (QStringList{QStringLiteral("no_such_function"), QStringLiteral("nor_this_one")}));
}

TEST(SharedLibraryTest, ALibraryThatIsNotThereSaysWhyAndResolvesNothing)
{
    SharedLibrary absent("libquillanthor-absent.so.9");
    EXPECT_FALSE(absent.isOpen());
    EXPECT_TRUE(absent.error().contains(QStringLiteral("libquillanthor-absent.so.9"))) << absent.error().toStdString();
    int (*function)() = nullptr;
    // With no library open, every resolve fails.
    EXPECT_FALSE(absent.resolve(function, "anything"));
    EXPECT_FALSE(absent.complete());
}
