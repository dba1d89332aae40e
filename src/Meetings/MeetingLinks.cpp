/*
 * Recognises joinable meeting links by host and path, finds them in text, and opens them. join
 * unwraps a safe link, then passes the lower-cased host and decoded, lower-cased path to
 * serviceOf, where the first matching rule decides the service. first and all run every LinkFinder
 * match through join. open uses appScheme and appURL to decide whether to ask the opener for a
 * scheme handler before opening either the application link or the web link.
 */
#include "Meetings/MeetingLinks.h"

#include "Meetings/LinkFinder.h"
#include "Platform/UrlOpener.h"

#include <QSet>
#include <QUrlQuery>

namespace {
const QString teamsWorkHost = QStringLiteral("teams.microsoft.com");
const QString teamsPersonalHost = QStringLiteral("teams.live.com");
const QString zoomDomain = QStringLiteral("zoom.us");
const QString zoomGovDomain = QStringLiteral("zoomgov.com");
const QString meetHost = QStringLiteral("meet.google.com");
const QString webexDomain = QStringLiteral("webex.com");
const QString facetimeHost = QStringLiteral("facetime.apple.com");
const QString jitsiHost = QStringLiteral("meet.jit.si");
const QString wherebyDomain = QStringLiteral("whereby.com");
const QString gotoMeetingHost = QStringLiteral("meet.goto.com");
const QString gotoMeetingDomain = QStringLiteral("gotomeeting.com");
const QString chimeHost = QStringLiteral("app.chime.aws");
const QString safeLinksDomain = QStringLiteral("safelinks.protection.outlook.com");
// Counts the leading slash: "/abc" (4) is rejected, while "/abc-defg-hij" is accepted.
constexpr qsizetype shortestMeetPath = 5;

// The domain itself or one of its subdomains; a name that merely ends in the same letters
// ("xzoom.us") belongs to someone else.
bool isDomainOrSubdomain(const QString &host, const QString &domain)
{
    // Example: "us02web.zoom.us" and "zoom.us" match "zoom.us"; "xzoom.us" does not, because a dot
    // must precede the domain.
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

bool isZoomHost(const QString &host)
{
    return isDomainOrSubdomain(host, zoomDomain) || isDomainOrSubdomain(host, zoomGovDomain);
}

// Expects a lower-cased host and path; rules are tried in order and the first match wins. Webex
// checks its markers anywhere in the path. The hosts mapped to "other" match with any path at all.
std::optional<MeetingJoin::Service> serviceOf(const QString &host, const QString &path)
{
    using Service = MeetingJoin::Service;
    if ((host == teamsWorkHost || host == teamsPersonalHost || host.endsWith(QLatin1Char('.') + teamsWorkHost))
        && (path.contains(QLatin1String("meetup-join")) || path.startsWith(QLatin1String("/meet"))))
        return Service::teams;
    if (isZoomHost(host)
        && (path.startsWith(QLatin1String("/j/")) || path.startsWith(QLatin1String("/w/"))
            || path.startsWith(QLatin1String("/my/")) || path.startsWith(QLatin1String("/s/"))))
        return Service::zoom;
    if (host == meetHost && path.size() >= shortestMeetPath)
        return Service::meet;
    if (isDomainOrSubdomain(host, webexDomain)
        && (path.contains(QLatin1String("/meet")) || path.contains(QLatin1String("/j.php"))
            || path.contains(QLatin1String("/join"))))
        return Service::webex;
    if (host == facetimeHost && path.startsWith(QLatin1String("/join")))
        return Service::facetime;
    if (host == jitsiHost || isDomainOrSubdomain(host, wherebyDomain) || host == gotoMeetingHost
        || isDomainOrSubdomain(host, gotoMeetingDomain) || host == chimeHost)
        return Service::other;
    return std::nullopt;
}

std::optional<QUrl> teamsAppURL(const QUrl &link)
{
    if (link.host().toLower() != teamsWorkHost)
        return std::nullopt;
    QUrl app = link;
    app.setScheme(QStringLiteral("msteams"));
    app.setAuthority(QString()); // no host, no user, no port: "msteams:" and the path
    if (!app.isValid())
        return std::nullopt;
    return app;
}

std::optional<QUrl> zoomAppURL(const QUrl &link)
{
    const QString host = link.host();
    // Only a host that is Zoom's own goes into the application link.
    if (host.isEmpty() || !isZoomHost(host.toLower()))
        return std::nullopt;
    const QStringList pieces = link.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 2 || (pieces.at(0) != QLatin1String("j") && pieces.at(0) != QLatin1String("w")))
        return std::nullopt;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("join"));
    query.addQueryItem(QStringLiteral("confno"), QUrl::toPercentEncoding(pieces.at(1)));
    const QUrlQuery given(link);
    // Only the first "pwd" parameter counts, and an empty one is left out.
    for (const auto &[name, value] : given.queryItems(QUrl::FullyDecoded)) {
        if (name == QLatin1String("pwd")) {
            if (!value.isEmpty())
                query.addQueryItem(QStringLiteral("pwd"), QUrl::toPercentEncoding(value));
            break;
        }
    }
    QUrl app;
    app.setScheme(QStringLiteral("zoommtg"));
    app.setHost(host);
    app.setPath(QStringLiteral("/join"));
    app.setQuery(query);
    if (!app.isValid())
        return std::nullopt;
    return app;
}
} // namespace

namespace MeetingLinks {

// Applies when the host ends with the safe-links domain and the URL has a query. The first "url"
// parameter decides: if it is empty or doesn't parse to a valid, non-empty URL, the original is
// returned.
QUrl unwrapSafeLink(const QUrl &url)
{
    const QString host = url.host().toLower();
    if (host.isEmpty() || !host.endsWith(safeLinksDomain) || !url.hasQuery())
        return url;
    for (const auto &[name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (name != QLatin1String("url"))
            continue;
        if (value.isEmpty())
            return url;
        const QUrl inner(value, QUrl::TolerantMode);
        return inner.isValid() && !inner.isEmpty() ? inner : url;
    }
    return url;
}

std::optional<MeetingJoin> join(const QUrl &given)
{
    // The returned MeetingJoin holds the unwrapped URL, so the link later opened is the inner one.
    const QUrl url = unwrapSafeLink(given);
    const QString scheme = url.scheme().toLower();
    // Only web links qualify; application schemes and mail links give nothing.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    const std::optional<MeetingJoin::Service> service = serviceOf(host, url.path(QUrl::FullyDecoded).toLower());
    if (!service)
        return std::nullopt;
    return MeetingJoin{url, *service};
}

std::optional<MeetingJoin> first(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // LinkFinder's match order is the order of preference.
    for (const LinkFinder::Match &match : LinkFinder::find(*text)) {
        if (std::optional<MeetingJoin> found = join(match.url))
            return found;
    }
    return std::nullopt;
}

QList<MeetingJoin> all(const std::optional<QString> &text)
{
    QList<MeetingJoin> found;
    if (!text || text->isEmpty())
        return found;
    // Duplicates are judged on the whole MeetingJoin, so one link repeated counts once, while two
    // different URLs of the same service are both kept.
    QSet<MeetingJoin> seen;
    for (const LinkFinder::Match &match : LinkFinder::find(*text)) {
        std::optional<MeetingJoin> link = join(match.url);
        if (!link || seen.contains(*link))
            continue;
        seen.insert(*link);
        found.append(*link);
    }
    return found;
}

// Only Teams and Zoom have application links.
std::optional<QString> appScheme(const MeetingJoin &join)
{
    switch (join.service) {
    case MeetingJoin::Service::teams:
        return QStringLiteral("msteams");
    case MeetingJoin::Service::zoom:
        return QStringLiteral("zoommtg");
    default:
        return std::nullopt;
    }
}

std::optional<QUrl> appURL(const MeetingJoin &join, const HandlerProbe &hasHandler)
{
    const std::optional<QString> scheme = appScheme(join);
    if (!scheme)
        return std::nullopt;
    const std::optional<QUrl> app =
        join.service == MeetingJoin::Service::teams ? teamsAppURL(join.url) : zoomAppURL(join.url);
    // The application link is built before any probe, and an empty probe counts as no handler.
    if (!app || !hasHandler || !hasHandler(*scheme))
        return std::nullopt;
    return app;
}

void open(const MeetingJoin &join, UrlOpener &opener)
{
    const std::optional<QString> scheme = appScheme(join);
    // An always-true probe tests whether an application link could exist at all. If not, the web
    // link opens at once without asking for a handler.
    if (!scheme || !appURL(join, [](const QString &) { return true; })) {
        opener.open(join.url);
        return;
    }
    UrlOpener *target = &opener;
    // The handler lookup answers later, so `join` is captured by value. The opener has to outlive
    // the callback because only its address is kept.
    opener.findHandler(*scheme, [join, target](std::optional<QString> handler) {
        // Reruns appURL with a probe that is true only when a handler was found; otherwise the web
        // link is opened.
        const std::optional<QUrl> app = appURL(join, [&handler](const QString &) { return handler.has_value(); });
        target->open(app.value_or(join.url));
    });
}

// Uses the process-wide opener.
void open(const MeetingJoin &join)
{
    open(join, UrlOpener::shared());
}

} // namespace MeetingLinks
