/*
 * Works out which online meeting a notification card announces and answers other calendar
 * questions through the injected store, opener and scheduler. join(card) first scans a
 * calendar-like application's own text for a meeting link. Failing that, and only with full
 * calendar access, matchEvent picks a nearby event by folded-title containment, or as the sole
 * event within 15 minutes. join(event) then takes that event's link, preferring the service its
 * account suggests. Each step overwrites m_lastNote or m_matchNote, which diagnostics reads.
 * upcoming lists linked events about to start, and requestAccess either prompts or opens the
 * settings page.
 */
#include "Meetings/MeetingJoinFinder.h"

#include "Meetings/MeetingLinks.h"
#include "Notch/Core/NotchNotification.h"
#include "Platform/PrivacySettings.h"
#include "Platform/UrlOpener.h"
#include "Support/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace {
// Anchor of the calendar privacy page opened when the store's status is no longer 0.
const QString calendarsAnchor = QStringLiteral("Privacy_Calendars");

// An untitled event folds to an empty string and so never passes the shortestTitle test.
QString titleOf(const CalendarEvent &event)
{
    return event.title.value_or(QString());
}

// Seconds between the event's start and the date, on either side.
double distance(const CalendarEvent &event, Date date)
{
    return std::abs(event.start.secondsSince(date));
}

// Words for the store's statuses as shown in diagnostics; 3 is the only status hasFullAccess
// accepts, and unknown values show as "?".
QString statusWord(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("non chiesto");
    case 1:
    case 2:
        return QStringLiteral("negato");
    case 3:
        return QStringLiteral("concesso");
    case 4:
        return QStringLiteral("solo scrittura");
    default:
        return QStringLiteral("?");
    }
}
} // namespace

// NFD splits accented letters into a base letter plus combining marks, which are dropped. The
// result is then case-folded, with runs of white space collapsed and ends trimmed. Example:
// "Réunion\n  Équipe" becomes "reunion equipe".
QString foldTitle(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            bare.append(c);
    }
    return bare.toCaseFolded().simplified();
}

MeetingJoinFinder::MeetingJoinFinder(CalendarStore &store, UrlOpener &opener, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_store(store), m_opener(opener), m_scheduler(scheduler)
{
}

// Built on first call over the shared store, opener and scheduler, and kept until the process
// exits.
MeetingJoinFinder &MeetingJoinFinder::shared()
{
    static MeetingJoinFinder finder(CalendarStore::shared(), UrlOpener::shared(), Scheduler::shared());
    return finder;
}

// Compared against the card's lower-cased identifier, so entries must be lower case.
const QSet<QString> &MeetingJoinFinder::joinApps()
{
    static const QSet<QString> apps = {
        QStringLiteral("com.apple.ical"),
        QStringLiteral("com.microsoft.outlook"),
        QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("com.microsoft.teams"),
        QStringLiteral("com.flexibits.fantastical2.mac"),
        QStringLiteral("com.flexibits.fantastical"),
        QStringLiteral("com.cron.electron"),
        QStringLiteral("com.busymac.busycal3"),
        QStringLiteral("com.busymac.busycal-setapp"),
        QStringLiteral("us.zoom.xos"),
        QStringLiteral("com.readdle.smartemail-mac"),
        QStringLiteral("com.google.calendar"),
        QStringLiteral("com.amie.desktop"),
        QStringLiteral("com.vimcal.app"),
        // The Linux desktop's calendar applications, by their desktop entry: GNOME Calendar,
        // Evolution's reminders and Evolution itself (its mail notifications are message text).
        QStringLiteral("org.gnome.calendar"),
        QStringLiteral("org.gnome.evolution-alarm-notify"),
        QStringLiteral("org.gnome.evolution"),
    };
    return apps;
}

// Cards from these applications are matched strictly and on their title alone. Every entry is also
// in joinApps.
const QSet<QString> &MeetingJoinFinder::titleOnlyApps()
{
    static const QSet<QString> apps = {
        QStringLiteral("com.microsoft.outlook"),      QStringLiteral("com.microsoft.teams2"),
        QStringLiteral("com.microsoft.teams"),        QStringLiteral("us.zoom.xos"),
        QStringLiteral("com.readdle.smartemail-mac"), QStringLiteral("org.gnome.evolution"),
    };
    return apps;
}

// Browser cards never have their text scanned for links. They go straight to strict calendar
// matching, and they leave m_lastNote untouched unless an event is found.
const QSet<QString> &MeetingJoinFinder::browserApps()
{
    static const QSet<QString> apps = {
        QStringLiteral("com.google.chrome"),          QStringLiteral("com.google.chrome.beta"),
        QStringLiteral("company.thebrowser.browser"), QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.brave.browser"),          QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("com.apple.safari"),           QStringLiteral("com.vivaldi.vivaldi"),
        QStringLiteral("com.operasoftware.opera"),    QStringLiteral("app.zen-browser.zen"),
    };
    return apps;
}

std::optional<MeetingJoin> MeetingJoinFinder::join(const NotchNotification &card)
{
    // Only standard cards that carry an application identifier are considered.
    if (card.kind != NotchNotification::Kind::standard || !card.bundleIdentifier)
        return std::nullopt;
    const QString bundle = card.bundleIdentifier->toLower();
    const bool appCard = joinApps().contains(bundle);
    const bool browserCard = browserApps().contains(bundle);
    if (appCard) {
        // A link in the card's own text wins over any calendar lookup. The newline keeps the title
        // and body from running together into one link.
        if (std::optional<MeetingJoin> found = MeetingLinks::first(card.title + QLatin1Char('\n') + card.body)) {
            m_lastNote = card.appName + QStringLiteral(": link nel testo (") + MeetingJoin::rawValue(found->service)
                + QLatin1Char(')');
            return found;
        }
    }
    // Cards from other applications never reach the calendars.
    if (!appCard && !browserCard)
        return std::nullopt;
    // Without full access, only application cards record why nothing was found; browser cards stay
    // silent.
    if (!hasFullAccess()) {
        if (appCard)
            m_lastNote = card.appName + QStringLiteral(": nessun link nel testo, calendari non autorizzati");
        return std::nullopt;
    }
    const bool titleOnly = titleOnlyApps().contains(bundle);
    // Browser and title-only cards are strict, so they never use the sole-nearby-event fallback.
    const std::optional<MeetingJoin> found = matchEvent(card, browserCard || titleOnly, titleOnly);
    if (browserCard && !found)
        return std::nullopt;
    // Combines the outcome with the m_matchNote that matchEvent has just written.
    m_lastNote = card.appName + QStringLiteral(": ")
        + (found ? QStringLiteral("link dal calendario (") + MeetingJoin::rawValue(found->service) + QLatin1Char(')')
                 : QStringLiteral("nessun evento online abbinato"))
        + QStringLiteral(" · ") + m_matchNote;
    return found;
}

std::optional<MeetingJoin> MeetingJoinFinder::matchEvent(const NotchNotification &card, bool strictTitle,
                                                         bool titleOnly)
{
    const Date date = card.date;
    const Date from = date.addingSeconds(-matchLookBack);
    QList<CalendarEvent> kept;
    // Asks for events up to 30 minutes before and a day after the card. The filter then keeps only
    // timed, non-cancelled events whose start is no earlier than the look-back, whatever the store
    // returns.
    for (const CalendarEvent &event : m_store.events(from, date.addingSeconds(matchLookAhead))) {
        if (!event.isAllDay && event.status != CalendarEvent::Status::cancelled && event.start >= from)
            kept.append(event);
    }
    // For title-only applications the body is left out, so wording in the body can't cause a
    // match.
    const QString text = foldTitle(titleOnly ? card.title : card.title + QLatin1Char(' ') + card.body);

    const CalendarEvent *best = nullptr;
    qsizetype bestLength = 0;
    // The longest folded title contained in the text wins, and ties go to the start nearest the
    // card. Example: for "team standup in 5 min", "team standup" (12 characters) beats "standup"
    // (7). Titles under 3 characters are skipped.
    for (const CalendarEvent &event : std::as_const(kept)) {
        const QString folded = foldTitle(titleOf(event));
        if (folded.size() < shortestTitle || !text.contains(folded))
            continue;
        if (!best || folded.size() > bestLength
            || (folded.size() == bestLength && distance(event, date) < distance(*best, date))) {
            // The pointer stays valid because `kept` is not modified after this loop.
            best = &event;
            bestLength = folded.size();
        }
    }
    if (best) {
        const std::optional<MeetingJoin> link = join(*best);
        m_matchNote =
            QStringLiteral("evento «") + titleOf(*best) + QStringLiteral("» per titolo · ") + linkSummary(*best, link);
        return link;
    }
    if (strictTitle) {
        m_matchNote = QStringLiteral("nessun evento col titolo nella notifica");
        return std::nullopt;
    }
    // Fallback: events starting within 900 s of the card on either side. Exactly one is taken even
    // though its title didn't match; none or several give no match.
    QList<const CalendarEvent *> near;
    for (const CalendarEvent &event : std::as_const(kept)) {
        if (distance(event, date) <= onlyEventWindow)
            near.append(&event);
    }
    if (near.size() == 1) {
        const std::optional<MeetingJoin> link = join(*near.first());
        m_matchNote = QStringLiteral("evento «") + titleOf(*near.first()) + QStringLiteral("» (unico entro 15 min) · ")
            + linkSummary(*near.first(), link);
        return link;
    }
    m_matchNote = QStringLiteral("titolo non trovato, %1 eventi entro 15 min: nessun abbinamento").arg(near.size());
    return std::nullopt;
}

// Tries the event's URL first, then the location; the notes are read only when the location holds
// no meeting link. When the links span several services, the account's preferred service is chosen
// if present. Otherwise the first link in order of appearance is returned.
std::optional<MeetingJoin> MeetingJoinFinder::join(const CalendarEvent &event) const
{
    if (event.url) {
        if (std::optional<MeetingJoin> link = MeetingLinks::join(*event.url))
            return link;
    }
    QList<MeetingJoin> links = MeetingLinks::all(event.location);
    if (links.isEmpty())
        links = MeetingLinks::all(event.notes);
    if (links.isEmpty())
        return std::nullopt;
    QSet<MeetingJoin::Service> services;
    for (const MeetingJoin &link : std::as_const(links))
        services.insert(link.service);
    if (services.size() > 1) {
        if (const std::optional<MeetingJoin::Service> preferred = preferredService(event)) {
            for (const MeetingJoin &link : std::as_const(links)) {
                if (link.service == *preferred)
                    return link;
            }
        }
    }
    return links.first();
}

std::optional<MeetingJoin::Service> MeetingJoinFinder::preferredService(const CalendarEvent &event) const
{
    if (!event.hasCalendar || !event.sourceTitle)
        return std::nullopt;
    const QString title = event.sourceTitle->toLower();
    if (title.contains(QLatin1String("google")) || title.contains(QLatin1String("gmail")))
        return MeetingJoin::Service::meet;
    if (event.sourceType == CalendarEvent::SourceType::exchange)
        return MeetingJoin::Service::teams;
    for (const char *word : {"outlook", "microsoft", "office", "hotmail", "live."}) {
        if (title.contains(QLatin1String(word)))
            return MeetingJoin::Service::teams;
    }
    return std::nullopt;
}

QString MeetingJoinFinder::linkSummary(const CalendarEvent &event, const std::optional<MeetingJoin> &chosen) const
{
    // Lists every meeting link by source, not just the chosen one. Example: "account X · link
    // [url:A, note:B] → A".
    QStringList items;
    if (event.url) {
        if (const std::optional<MeetingJoin> link = MeetingLinks::join(*event.url))
            items.append(QStringLiteral("url:") + MeetingJoin::rawValue(link->service));
    }
    for (const MeetingJoin &link : MeetingLinks::all(event.location))
        items.append(QStringLiteral("luogo:") + MeetingJoin::rawValue(link.service));
    for (const MeetingJoin &link : MeetingLinks::all(event.notes))
        items.append(QStringLiteral("note:") + MeetingJoin::rawValue(link.service));
    const QString account = event.hasCalendar && event.sourceTitle ? *event.sourceTitle : QStringLiteral("?");
    return QStringLiteral("account ") + account + QStringLiteral(" · link [") + items.join(QStringLiteral(", "))
        + QStringLiteral("] → ") + (chosen ? MeetingJoin::rawValue(chosen->service) : QStringLiteral("nessuno"));
}

// Unlike matchEvent, this looks back an hour and keeps cancelled events and events that began
// before that hour. Sorting by distance, stably so the store's order breaks ties, makes the
// nearest event with a contained title win, rather than the longest title.
std::optional<CalendarEvent> MeetingJoinFinder::event(const NotchNotification &card)
{
    if (!hasFullAccess())
        return std::nullopt;
    const Date date = card.date;
    QList<CalendarEvent> events;
    for (const CalendarEvent &event :
         m_store.events(date.addingSeconds(-eventLookBack), date.addingSeconds(matchLookAhead))) {
        if (!event.isAllDay)
            events.append(event);
    }
    std::stable_sort(events.begin(), events.end(), [date](const CalendarEvent &a, const CalendarEvent &b) {
        return distance(a, date) < distance(b, date);
    });
    const QString text = foldTitle(card.title + QLatin1Char(' ') + card.body);
    for (const CalendarEvent &event : std::as_const(events)) {
        const QString folded = foldTitle(titleOf(event));
        if (folded.size() >= shortestTitle && text.contains(folded))
            return event;
    }
    return std::nullopt;
}

// Covers events starting from 2 minutes ago up to `within` seconds ahead. It skips all-day,
// cancelled and declined events and those without a meeting link, and sorts the rest by start.
QList<MeetingJoinFinder::Upcoming> MeetingJoinFinder::upcoming(double within)
{
    QList<Upcoming> found;
    if (!hasFullAccess())
        return found;
    const Date now = m_scheduler.now();
    const Date from = now.addingSeconds(-upcomingLookBack);
    for (const CalendarEvent &event : m_store.events(from, now.addingSeconds(within))) {
        if (event.isAllDay || event.status == CalendarEvent::Status::cancelled || event.start < from)
            continue;
        const bool declined = std::any_of(event.attendees.begin(), event.attendees.end(), [](const auto &person) {
            return person.isCurrentUser && person.status == CalendarEvent::declined;
        });
        if (declined)
            continue;
        const std::optional<MeetingJoin> link = join(event);
        if (!link)
            continue;
        // The key joins the identifier (or the title when there is none) with the start truncated
        // to whole seconds, e.g. "evt|1234". A moved event therefore gets a new key.
        const QString identity = !event.identifier.isEmpty() ? event.identifier : titleOf(event);
        const qint64 unixSeconds = qint64(std::trunc(event.start.toUnix()));
        found.append(
            Upcoming{identity + QLatin1Char('|') + QString::number(unixSeconds), titleOf(event), event.start, *link});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Upcoming &a, const Upcoming &b) { return a.start < b.start; });
    return found;
}

void MeetingJoinFinder::requestAccess()
{
    // Only status 0 ("non chiesto") leads to a prompt; any other status opens the privacy settings
    // page instead.
    if (m_store.status() != 0) {
        openPrivacySettings(calendarsAnchor, m_opener);
        return;
    }
    // The QPointer lets the callback notice a finder destroyed before the answer arrives.
    QPointer<MeetingJoinFinder> self(this);
    m_store.requestFullAccess([self](bool granted) {
        if (!granted || !self)
            return;
        // Resets the store on a later scheduler turn, with the finder as context, so later queries
        // see the newly granted calendars.
        self->m_scheduler.after(0, self, [self]() { self->m_store.reset(); });
    });
}

// One line: the calendar status word followed by the last note from join(card).
QString MeetingJoinFinder::diagnostics() const
{
    return QStringLiteral("Partecipa: calendari ") + statusWord(m_store.status()) + QStringLiteral(" · ") + m_lastNote;
}
