#include "App/UpdateRelease.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateReleaseTest, VersionComponentsKeepOnlyDigitsOfEachDottedPiece)
{
    struct Case
    {
        const char *name;
        QString text;
        QList<qint64> components;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("2.4.1"), {2, 4, 1}},
        {"letters dropped", QStringLiteral("1.10b"), {1, 10}},
        {"empty piece skipped", QStringLiteral("1..3"), {1, 3}},
        {"no digits is zero", QStringLiteral("1.beta.2"), {1, 0, 2}},
        {"empty text", QString(), {}},
        {"too large is zero", QStringLiteral("1.99999999999999999999999"), {1, 0}},
        {"superscript digits do not read", QStringLiteral("2.\u00b2"), {2, 0}},
        {"sign is not a digit", QStringLiteral("-3.1"), {3, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(versionComponents(c.text), c.components) << c.name;
}

TEST(UpdateReleaseTest, NewerComparesComponentByComponentWithMissingOnesZero)
{
    struct Case
    {
        const char *a, *b;
        bool newer;
    };
    const Case cases[] = {{"1.10", "1.9", true},    {"1.9", "1.10", false}, {"1.2", "1.2.0", false},
                          {"1.2.0", "1.2", false},  {"1.2.1", "1.2", true}, {"2", "1.99.99", true},
                          {"1.10b", "1.10", false}, {"9.9.9", "1.0", true}, {"", "0", false}};
    for (const Case &c : cases)
        EXPECT_EQ(isNewerVersion(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.newer) << c.a << " vs " << c.b;
}

TEST(UpdateReleaseTest, FeedDecodesTheFiveKeysAndIgnoresOthers)
{
    const std::optional<UpdateRelease> release = UpdateRelease::parse(
        R"({"version":"2.4.1","url":"https://quillanthor.app/novita","notes":"n","dmg":"https://cdn.quillanthor.app/q.tar.xz",
            "novita":["Più veloce","  ","\t","Nuove schede"],"extra":[1,2]})");
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version, QStringLiteral("2.4.1"));
    EXPECT_EQ(release->url, QUrl(QStringLiteral("https://quillanthor.app/novita")));
    EXPECT_EQ(release->notes, QStringLiteral("n"));
    EXPECT_EQ(release->dmg, QUrl(QStringLiteral("https://cdn.quillanthor.app/q.tar.xz")));
    EXPECT_EQ(release->highlights(), (QStringList{QStringLiteral("Più veloce"), QStringLiteral("Nuove schede")}));
    EXPECT_EQ(release->novita->size(), 4);
}

TEST(UpdateReleaseTest, HostileOrMalformedFeedsGiveNoRelease)
{
    struct Case
    {
        const char *name;
        QByteArray body;
    };
    const Case cases[] = {
        {"not json", "<html>moved</html>"},
        {"array", R"(["1.0"])"},
        {"no version", R"({"url":"https://a.b/"})"},
        {"number version", R"({"version":1.2})"},
        {"notes not text", R"({"version":"1","notes":3})"},
        {"novita not a list", R"({"version":"1","novita":"tutto"})"},
        {"novita with a number", R"({"version":"1","novita":["a",2]})"},
        {"url not text", R"({"version":"1","url":{}})"},
        {"url empty", R"({"version":"1","url":""})"},
        {"url no url at all", R"({"version":"1","dmg":"http://exa mple.com/%zz"})"},
        {"over a megabyte", "{\"version\":\"1\",\"notes\":\"" + QByteArray(UpdateRelease::maxFeedBytes, 'x') + "\"}"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(UpdateRelease::parse(c.body)) << c.name;
}

TEST(UpdateReleaseTest, OnlyHttpsAddressesAreFollowedOtherSchemesCountAsAbsent)
{
    // Mended: any scheme used to be taken, so the feed could point the browser or the download
    // at a local file or a script.
    const std::optional<UpdateRelease> release = UpdateRelease::parse(
        R"json({"version":"3","url":"javascript:alert(1)","dmg":"file:///etc/passwd"})json");
    ASSERT_TRUE(release);
    EXPECT_FALSE(release->url);
    EXPECT_FALSE(release->dmg);
    const std::optional<UpdateRelease> plain =
        UpdateRelease::parse(R"({"version":"3","url":"http://quillanthor.app/","dmg":"https:///nohost"})");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->url);
    EXPECT_FALSE(plain->dmg);
}

} // namespace
