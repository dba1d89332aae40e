/*
 * Tests MeetingLinks and LinkFinder, covering four things. First, recognising a meeting service
 * from a URL's host and path. Second, unwrapping one level of Outlook Safe Links. Third, picking
 * links out of free text in order without duplicates. Fourth, building an application URL only
 * when a handler probe accepts its scheme. Most checks are table-driven, with a name per row for
 * the failure message. A last fixture drives MeetingLinks::open through a recording opener on
 * virtual time, to show when the handler is asked and when the opening happens.
 */
#include "Meetings/LinkFinder.h"
#include "Meetings/MeetingLinks.h"
#include "Platform/RecordingUrlOpener.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

using Service = MeetingJoin::Service;

// One recognition case; service is nullopt when the URL must not be recognised.
struct UrlCase
{
    const char *name;
    QString url;
    std::optional<Service> service;
};

TEST(MeetingLinks, RecognisesMeetingServicesByHostAndPath)
{
    const UrlCase cases[] = {
        {"teams meetup", QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting_abc%40thread.v2/0"),
         Service::teams},
        {"teams in capitals", QStringLiteral("HTTPS://TEAMS.MICROSOFT.COM/L/MEETUP-JOIN/19%3AMEETING_ABC"),
         Service::teams},
        {"teams meet path", QStringLiteral("https://teams.microsoft.com/meet/1234567?p=abc"), Service::teams},
        {"teams personal", QStringLiteral("https://teams.live.com/meet/9876"), Service::teams},
        {"teams subdomain", QStringLiteral("https://gov.teams.microsoft.com/l/meetup-join/x"), Service::teams},
        {"teams chat is no meeting", QStringLiteral("https://teams.microsoft.com/l/chat/0/0"), std::nullopt},
        {"zoom join", QStringLiteral("https://us02web.zoom.us/j/123456789?pwd=abc"), Service::zoom},
        {"zoom personal room", QStringLiteral("https://zoom.us/my/anna"), Service::zoom},
        {"zoom for government", QStringLiteral("https://agency.zoomgov.com/j/555"), Service::zoom},
        {"zoom look-alike host", QStringLiteral("https://xzoom.us/j/123"), std::nullopt},
        {"zoom look-alike government host", QStringLiteral("https://evilzoomgov.com/j/123"), std::nullopt},
        {"zoom web page", QStringLiteral("https://zoom.us/pricing"), std::nullopt},
        {"meet code", QStringLiteral("https://meet.google.com/abc-defg-hij"), Service::meet},
        {"meet path of four", QStringLiteral("https://meet.google.com/abc"), std::nullopt},
        {"meet path of five", QStringLiteral("https://meet.google.com/abcd"), Service::meet},
        {"webex", QStringLiteral("https://acme.webex.com/meet/anna"), Service::webex},
        {"webex j.php", QStringLiteral("https://acme.webex.com/acme/j.php?MTID=m1"), Service::webex},
        {"webex look-alike", QStringLiteral("https://notwebex.com/join/1"), std::nullopt},
        {"facetime", QStringLiteral("https://facetime.apple.com/join#v=1&p=abc"), Service::facetime},
        {"jitsi", QStringLiteral("https://meet.jit.si/Room"), Service::other},
        {"whereby", QStringLiteral("https://whereby.com/room"), Service::other},
        {"whereby subdomain", QStringLiteral("https://acme.whereby.com/room"), Service::other},
        {"whereby look-alike", QStringLiteral("https://evilwhereby.com/room"), std::nullopt},
        {"goto meeting", QStringLiteral("https://meet.goto.com/123456789"), Service::other},
        {"gotomeeting domain", QStringLiteral("https://global.gotomeeting.com/join/1"), Service::other},
        {"gotomeeting look-alike", QStringLiteral("https://notgotomeeting.com/join/1"), std::nullopt},
        {"chime", QStringLiteral("https://app.chime.aws/meetings/123"), Service::other},
        {"plain http", QStringLiteral("http://meet.google.com/abc-defg-hij"), Service::meet},
        {"other scheme", QStringLiteral("ftp://meet.google.com/abc-defg-hij"), std::nullopt},
        {"no scheme", QStringLiteral("meet.google.com/abc-defg-hij"), std::nullopt},
        {"no host", QStringLiteral("https:///j/123"), std::nullopt},
        {"msteams link itself", QStringLiteral("msteams:/l/meetup-join/x"), std::nullopt},
    };
    // Reducing the result to its service lets one comparison catch both a missed link and a wrong
    // service.
    for (const UrlCase &row : cases) {
        const std::optional<MeetingJoin> join = MeetingLinks::join(QUrl(row.url));
        EXPECT_EQ(join ? std::optional<Service>(join->service) : std::nullopt, row.service) << row.name;
    }
}

// Matching ignores case, but the recognised URL is returned exactly as given, upper-case path and
// query included.
TEST(MeetingLinks, KeepsTheLettersOfTheLinkItRecognised)
{
    const QUrl url(QStringLiteral("HTTPS://TEAMS.MICROSOFT.COM/L/MEETUP-JOIN/19%3AMEETING_ABC?Context=XY"));
    const std::optional<MeetingJoin> join = MeetingLinks::join(url);
    ASSERT_TRUE(join);
    EXPECT_EQ(join->service, Service::teams);
    EXPECT_EQ(join->url, url);
    EXPECT_TRUE(join->url.toString().contains(QLatin1String("/L/MEETUP-JOIN/19%3AMEETING_ABC?Context=XY")));
}

// The decoded "url" query parameter replaces the wrapper. Without it, unwrapSafeLink returns the
// URL unchanged and the wrapper host itself matches no service. A second level stays wrapped, and
// "URL" in capitals is not read.
TEST(MeetingLinks, UnwrapsOneLevelOfSafeLinks)
{
    const QString inner =
        QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Ameeting_Q%40thread.v2/0?context=abc");
    const QUrl wrapped(QStringLiteral("https://eur01.safelinks.protection.outlook.com/?url=")
                       + QString::fromLatin1(QUrl::toPercentEncoding(inner))
                       + QStringLiteral("&data=05%7C01&reserved=0"));
    const std::optional<MeetingJoin> join = MeetingLinks::join(wrapped);
    ASSERT_TRUE(join);
    EXPECT_EQ(join->service, Service::teams);
    EXPECT_EQ(join->url, QUrl(inner));

    const QUrl noParameter(QStringLiteral("https://eur01.safelinks.protection.outlook.com/?data=05"));
    EXPECT_FALSE(MeetingLinks::join(noParameter));
    EXPECT_EQ(MeetingLinks::unwrapSafeLink(noParameter), noParameter);

    const QUrl twice(QStringLiteral("https://eur01.safelinks.protection.outlook.com/?url=")
                     + QString::fromLatin1(QUrl::toPercentEncoding(wrapped.toString())));
    EXPECT_FALSE(MeetingLinks::join(twice)) << "only one level is unwrapped";

    const QUrl capitalName(QStringLiteral("https://eur01.safelinks.protection.outlook.com/?URL=")
                           + QString::fromLatin1(QUrl::toPercentEncoding(inner)));
    EXPECT_FALSE(MeetingLinks::join(capitalName)) << "the parameter name is case-sensitive";
}

TEST(MeetingLinks, FindsLinksInTextInOrderWithoutRepeats)
{
    const QString text =
        QStringLiteral("Partecipa: <https://meet.google.com/abc-defg-hij>.\n"
                       "Oppure (https://us02web.zoom.us/j/123?pwd=x) oppure www.example.com, "
                       "di nuovo https://meet.google.com/abc-defg-hij. Email: anna@zoom.us/j/9 e zoom.us/j/777!");
    const QList<MeetingJoin> all = MeetingLinks::all(text);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).url, QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij")));
    EXPECT_EQ(all.at(1).url, QUrl(QStringLiteral("https://us02web.zoom.us/j/123?pwd=x")));
    EXPECT_EQ(all.at(2).url, QUrl(QStringLiteral("http://zoom.us/j/777")));
    const std::optional<MeetingJoin> first = MeetingLinks::first(text);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, all.first());

    EXPECT_FALSE(MeetingLinks::first(QString()));
    EXPECT_FALSE(MeetingLinks::first(std::nullopt));
    EXPECT_TRUE(MeetingLinks::all(QStringLiteral("Nessun link qui.")).isEmpty());
}

TEST(LinkFinder, LeavesSentencePunctuationAndHostileTextOut)
{
    const struct
    {
        const char *name;
        QString text;
        QStringList links;
    } cases[] = {
        {"closing bracket of the sentence",
         QStringLiteral("(vedi https://a.example/x)"),
         {QStringLiteral("https://a.example/x")}},
        {"bracket inside the link",
         QStringLiteral("https://en.example/wiki/A_(b)."),
         {QStringLiteral("https://en.example/wiki/A_(b)")}},
        {"bare host without path", QStringLiteral("example.com"), {}},
        {"version number", QStringLiteral("versione 1.2.3/4"), {}},
        {"www without path", QStringLiteral("www.example.com"), {QStringLiteral("http://www.example.com")}},
        {"scheme alone", QStringLiteral("https://"), {}},
        {"format characters around",
         QStringLiteral("\u200Bhttps://meet.google.com/abc-defg\u200B"),
         {QStringLiteral("https://meet.google.com/abc-defg")}},
        {"overlong link", QStringLiteral("https://zoom.us/j/") + QString(9000, QLatin1Char('1')), {}},
    };
    for (const auto &row : cases) {
        QStringList found;
        for (const LinkFinder::Match &match : LinkFinder::find(row.text))
            found.append(match.url.toString());
        EXPECT_EQ(found, row.links) << row.name;
    }
}

TEST(LinkFinder, StaysLinearOnPathologicalText)
{
    // Long runs that look almost like links: every candidate must fail or match without
    // backtracking, and brackets at the end must be trimmed in one pass.
    const QString dotted =
        QString(200000, QLatin1Char('a')).replace(QRegularExpression(QStringLiteral("(a{5})")), QStringLiteral("\\1."));
    // The text is 200000 letters with a dot after every fifth, many near-links, and must yield
    // none.
    EXPECT_TRUE(MeetingLinks::all(dotted).isEmpty());
    // Only the link survives; all 200000 closing brackets are trimmed.
    const QString brackets = QStringLiteral("https://zoom.us/j/1") + QString(200000, QLatin1Char(')'));
    const QList<MeetingJoin> trimmed = MeetingLinks::all(brackets);
    ASSERT_EQ(trimmed.size(), 1);
    EXPECT_EQ(trimmed.first().url, QUrl(QStringLiteral("https://zoom.us/j/1")));
}

TEST(MeetingLinks, BuildsApplicationLinksOnlyWhereAnApplicationHandlesThem)
{
    // Dereferences the recognition result, so every URL fed to it must be one MeetingLinks
    // recognises.
    auto join = [](const char *url) { return *MeetingLinks::join(QUrl(QString::fromLatin1(url))); };
    const MeetingLinks::HandlerProbe everything = [](const QString &) { return true; };
    const MeetingLinks::HandlerProbe nothing = [](const QString &) { return false; };

    const MeetingJoin teams =
        join("https://teams.microsoft.com/l/meetup-join/19%3ameeting%40thread.v2/0?context=%7b%7d#x");
    // Escapes come back in the URL's own normal form (upper-case hex), which names the same link.
    EXPECT_EQ(MeetingLinks::appURL(teams, everything)->toString(QUrl::FullyEncoded),
              QStringLiteral("msteams:/l/meetup-join/19%3Ameeting%40thread.v2/0?context=%7B%7D#x"));
    EXPECT_FALSE(MeetingLinks::appURL(teams, nothing));
    EXPECT_FALSE(MeetingLinks::appURL(join("https://teams.live.com/meet/9876"), everything)) << "personal host";
    EXPECT_FALSE(MeetingLinks::appURL(join("https://gov.teams.microsoft.com/l/meetup-join/x"), everything));

    const QUrl zoom = *MeetingLinks::appURL(join("https://us02web.zoom.us/j/123?pwd=x&u=y"), everything);
    EXPECT_EQ(zoom.scheme(), QStringLiteral("zoommtg"));
    EXPECT_EQ(zoom.host(), QStringLiteral("us02web.zoom.us"));
    EXPECT_EQ(zoom.path(), QStringLiteral("/join"));
    EXPECT_EQ(QUrlQuery(zoom).queryItems(),
              (QList<QPair<QString, QString>>{{QStringLiteral("action"), QStringLiteral("join")},
                                              {QStringLiteral("confno"), QStringLiteral("123")},
                                              {QStringLiteral("pwd"), QStringLiteral("x")}}));
    // A /w/ path also yields a meeting number; with no pwd the query holds just action and confno,
    // and tk is dropped.
    const QUrl withoutPassword = *MeetingLinks::appURL(join("https://zoom.us/w/456?tk=1"), everything);
    EXPECT_EQ(QUrlQuery(withoutPassword).queryItems().size(), 2);
    EXPECT_FALSE(MeetingLinks::appURL(join("https://zoom.us/my/anna"), everything))
        << "personal rooms open in the browser";
    EXPECT_FALSE(MeetingLinks::appURL(join("https://zoom.us/j/123"), nothing));

    // A password or number with delimiters stays one value.
    const QUrl tricky = *MeetingLinks::appURL(join("https://zoom.us/j/12%263?pwd=a%26b%3Dc"), everything);
    // Encoded "&" and "=" stay inside their values: confno decodes to "12&3" and pwd to "a&b=c",
    // with still three items.
    const QUrlQuery trickyQuery(tricky);
    EXPECT_EQ(trickyQuery.queryItemValue(QStringLiteral("confno"), QUrl::FullyDecoded), QStringLiteral("12&3"));
    EXPECT_EQ(trickyQuery.queryItemValue(QStringLiteral("pwd"), QUrl::FullyDecoded), QStringLiteral("a&b=c"));
    EXPECT_EQ(trickyQuery.queryItems().size(), 3);

    EXPECT_FALSE(MeetingLinks::appURL(join("https://meet.google.com/abc-defg-hij"), everything));
}

TEST(MeetingLinks, ZoomApplicationLinkNeedsZoomsOwnHost)
{
    // A record built by hand (not through recognition) with a foreign host: its host must not
    // reach the application link.
    const MeetingJoin forged{QUrl(QStringLiteral("https://xzoom.us/j/123")), Service::zoom};
    // Even with every scheme handled, a foreign host yields no zoommtg link.
    EXPECT_FALSE(MeetingLinks::appURL(forged, [](const QString &) { return true; }));
}

class MeetingOpening : public VirtualTimeTest
{
protected:
    RecordingUrlOpener opener;
};

// For Teams the opener is asked for an msteams handler at each open, and the opening happens only
// when the scheduler runs. Without a handler the web URL opens; with one the msteams link does.
// Meet has no application link, so it opens at once and no question is asked.
TEST_F(MeetingOpening, OpensTheApplicationWhenOneHandlesItElseTheWebLink)
{
    const MeetingJoin teams =
        *MeetingLinks::join(QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc")));
    MeetingLinks::open(teams, opener);
    scheduler->advance(0);
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first(), teams.url) << "no msteams handler: the browser";

    opener.setHandler(QStringLiteral("msteams"), QStringLiteral("teams-for-linux.desktop"));
    MeetingLinks::open(teams, opener);
    scheduler->advance(0);
    ASSERT_EQ(opener.opened().size(), 2);
    EXPECT_EQ(opener.opened().last().scheme(), QStringLiteral("msteams"));
    EXPECT_EQ(opener.queries(), (QStringList{QStringLiteral("msteams"), QStringLiteral("msteams")}))
        << "asked afresh at every opening";

    const MeetingJoin meet = *MeetingLinks::join(QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij")));
    MeetingLinks::open(meet, opener);
    EXPECT_EQ(opener.opened().last(), meet.url) << "no application link to look for: opened at once";
    EXPECT_EQ(opener.queries().size(), 2);
}

} // namespace
