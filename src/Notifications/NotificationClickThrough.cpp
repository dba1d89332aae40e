/*
 * Routes a clicked notification card to the most exact place it can open and keeps a one-line
 * outcome of the attempt in a shared note. openNotificationSource answers false at once for a card
 * that is not standard. Otherwise it tries the card's reply target first and falls back to
 * per-application openers chosen by the lower-cased bundle identifier: a Mail script by subject
 * and sender, a Calendar script by event, or a chat lookup for identifiers with the teams prefix.
 * Every path except the non-standard one writes the click note before it answers. The note lives
 * in one function-local string that lastClickNote reads.
 */
#include "Notifications/NotificationClickThrough.h"

#include "Notifications/AppleScriptRun.h"
#include "Notifications/ClickThroughServices.h"
#include "Platform/UrlOpener.h"
#include "Support/UnicodeText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrl>
#include <memory>

namespace {

const QString mailBundle = QStringLiteral("com.apple.mail");
const QString calendarBundle = QStringLiteral("com.apple.ical");
const QString teamsBundlePrefix = QStringLiteral("com.microsoft.teams");
// Calendar's fallback day when the event's start is unknown.
constexpr int defaultYear = 2026;

// The note is a function-local static, so it is created on first use and shared by every opener
// and by lastClickNote. Its initial text is what lastClickNote returns before any click.
QString &clickNote()
{
    static QString note = QStringLiteral("nessun clic su notifica");
    return note;
}

// Both endings are translated. For example, appName "Mail" with exact false gives "Mail: aperta
// l'app", and with exact true gives "Mail: aperta la schermata esatta".
QString outcomeNote(const QString &appName, bool exact)
{
    return appName + QStringLiteral(": ") + (exact ? QCoreApplication::translate("NotificationClickThrough", "aperta la schermata esatta") : QCoreApplication::translate("NotificationClickThrough", "aperta l'app"));
}

// What an opener did: opened, didn't (the caller opens the application), or ran a script that
// failed (its error line is already the click note).
enum class Opened { yes, no, scriptFailed };

// Empty text is false, so an empty phone number never produces a link. Only the ASCII characters 0
// to 9 count as digits.
bool allAsciiDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// StrictMode makes QUrl reject malformed text rather than repair it. An invalid text answers false
// without calling the opener.
bool openLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && UrlOpener::shared().open(url);
}

// None: the target's service has no opener here (Telegram).
void openReplyTarget(const ReplyTarget &target, const std::function<void(std::optional<bool>)> &done)
{
    // A false answer means the target was tried and failed; the caller then notes that the app was
    // opened and does not try the per-application openers. Only a service without a branch here
    // answers none, which is what sends the caller to the per-application fallback. A Messages
    // target without a handle, or with an empty one, answers false.
    if (const auto *messages = std::get_if<ReplyTarget::Messages>(&target.service)) {
        const QString handle = messages->handle.value_or(QString());
        if (handle.isEmpty()) {
            done(false);
            return;
        }
        // The characters a URL's host may hold unencoded; every other one is percent-encoded.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(handle, "!$&'()*+,;=:[]"));
        // A QUrl holds only host names after "//": a handle that is a number or an address goes
        // in the scheme's form without "//", still the same handle after "imessage:".
        QUrl url(QStringLiteral("imessage://") + encoded, QUrl::StrictMode);
        // When the "//" form is rejected, the same encoded handle is tried directly after
        // "imessage:". If both forms are invalid, the answer is false.
        if (!url.isValid())
            url = QUrl(QStringLiteral("imessage:") + encoded, QUrl::StrictMode);
        done(url.isValid() && UrlOpener::shared().open(url));
    } else if (const auto *whatsApp = std::get_if<ReplyTarget::WhatsApp>(&target.service)) {
        // The number goes into the link as it is: anything but digits could add to the link.
        done(allAsciiDigits(whatsApp->phone) && openLink(QStringLiteral("whatsapp://send?phone=") + whatsApp->phone));
    } else if (const auto *chat = std::get_if<ReplyTarget::WhatsAppChat>(&target.service)) {
        // The chat service's answer is passed through unchanged. It may arrive after this call
        // returns, in which case done runs from the service's callback.
        ClickThroughServices::shared().openWhatsAppChat(chat->name, [done](bool opened) { done(opened); });
    } else {
        done(std::nullopt);
    }
}

// A status of 0 counts as opened. Any other status overwrites the click note with the label, the
// status and the trimmed error text, and reports scriptFailed so the caller keeps that note
// instead of writing its own. For example, label "Mail", status 1 and error "messaggio non
// trovato" give "Mail: errore 1 · messaggio non trovato".
void runScriptOpener(const QString &label, const QString &script, const QStringList &arguments,
                     const std::function<void(Opened)> &done)
{
    runOSA(script, arguments, nullptr, [label, done](const OSAResult &result) {
        if (result.status == 0) {
            done(Opened::yes);
            return;
        }
        clickNote() = label + QStringLiteral(": ") + QCoreApplication::translate("NotificationClickThrough", "errore") + QStringLiteral(" %1 · ").arg(result.status)
            + trimmedText(result.errorText);
        done(Opened::scriptFailed);
    });
}

// The subject is taken from the card's subtitle and the sender from its title. A subject that is
// blank after trimming cannot be searched for, so the opener answers no without running the
// script.
void openMailMessage(const NotchNotification &card, const std::function<void(Opened)> &done)
{
    const QString subject = trimmedText(card.subtitle);
    if (subject.isEmpty()) {
        done(Opened::no);
        return;
    }
    runScriptOpener(QStringLiteral("Mail"), mailOpenScript(), {subject, card.title}, done);
}

void showCalendarEvent(const NotchNotification &card, const std::function<void(Opened)> &done)
{
    const std::optional<CalendarEventMatch> event = ClickThroughServices::shared().calendarEvent(card);
    if (!event) {
        done(Opened::no);
        return;
    }
    // When the event's start is invalid, the script gets the fallback year, January 1 and
    // midnight. The event identifier goes first so the script can show the event itself and view
    // the day only when no event matches. For example, a local start of 14:30 gives 14·3600 +
    // 30·60 = 52200 seconds; the start's seconds field is dropped.
    const QDateTime start = event->start.toLocalTime();
    const bool known = start.isValid();
    const int year = known ? start.date().year() : defaultYear;
    const int month = known ? start.date().month() : 1;
    const int day = known ? start.date().day() : 1;
    const int seconds = known ? start.time().hour() * 3600 + start.time().minute() * 60 : 0;
    runScriptOpener(QCoreApplication::translate("NotificationClickThrough", "Calendario"), calendarShowScript(),
                    {event->externalIdentifier.value_or(QString()), QString::number(year), QString::number(month),
                     QString::number(day), QString::number(seconds)},
                    done);
}

// A card without a bundle identifier compares as the empty string and falls to the last branch.
// The `opened` wrapper writes the exact-or-app note unless a script has already written its error
// line, and answers true only for Opened::yes.
void openByApplication(const NotchNotification &card, const std::function<void(bool)> &done)
{
    const QString bundle = card.bundleIdentifier.value_or(QString()).toLower();
    const QString appName = card.appName;
    auto opened = [appName, done](Opened outcome) {
        if (outcome != Opened::scriptFailed)
            clickNote() = outcomeNote(appName, outcome == Opened::yes);
        done(outcome == Opened::yes);
    };
    if (bundle == mailBundle) {
        openMailMessage(card, opened);
    } else if (bundle == calendarBundle) {
        showCalendarEvent(card, opened);
    } else if (bundle.startsWith(teamsBundlePrefix)) {
        // The prefix match covers every identifier that starts with teamsBundlePrefix. The note
        // here comes from the service's own last note rather than from outcomeNote.
        ClickThroughServices::shared().openTeamsChat(card.title, [appName, done](bool result) {
            clickNote() = appName + QStringLiteral(": ") + ClickThroughServices::shared().teamsLastNote();
            done(result);
        });
    } else {
        // Any other application has no exact opener. The note says the app was opened because a
        // false answer tells the caller to open the application itself.
        clickNote() = outcomeNote(appName, false);
        done(false);
    }
}

} // namespace

// The QPointer becomes null once a given context object is destroyed, and the answer is then
// dropped. hasOwner separates "no context given", where the answer is always delivered, from
// "context given and now gone".
void openNotificationSource(const NotchNotification &card, QObject *context, std::function<void(bool)> done)
{
    const QPointer<QObject> owner(context);
    const bool hasOwner = context != nullptr;
    const std::function<void(bool)> answer = [owner, hasOwner, done = std::move(done)](bool opened) {
        if (!hasOwner || owner)
            done(opened);
    };
    // A non-standard card answers false without touching the click note.
    if (card.kind != NotchNotification::Kind::standard) {
        answer(false);
        return;
    }
    if (!card.reply) {
        openByApplication(card, answer);
        return;
    }
    // The card is captured by value, so the fallback to openByApplication still has it when the
    // reply target answers later.
    openReplyTarget(*card.reply, [card, answer](std::optional<bool> opened) {
        if (!opened) {
            openByApplication(card, answer);
            return;
        }
        // A reply target that was tried records the note here: exact screen when it opened, app
        // otherwise.
        clickNote() = outcomeNote(card.appName, *opened);
        answer(*opened);
    });
}

QString lastClickNote()
{
    return clickNote();
}

// The script is built once and the same reference is returned on every call. It picks the first
// inbox message whose subject contains the given subject, preferring the first of those whose
// sender contains the given sender. When no message matches, it raises error number 1, which
// runScriptOpener turns into the click note.
const QString &mailOpenScript()
{
    static const QString script =
        QStringLiteral("on run argv\n"
                       "    set theSubject to item 1 of argv\n"
                       "    set theSender to item 2 of argv\n"
                       "    tell application \"Mail\"\n"
                       "        activate\n"
                       "        set found to (messages of inbox whose subject contains theSubject)\n"
                       "        if (count of found) is 0 then error \"messaggio non trovato\" number 1\n"
                       "        set pick to item 1 of found\n"
                       "        repeat with m in found\n"
                       "            if (sender of m) contains theSender then\n"
                       "                set pick to m\n"
                       "                exit repeat\n"
                       "            end if\n"
                       "        end repeat\n"
                       "        open pick\n"
                       "    end tell\n"
                       "end run");
    return script;
}

// The script searches each calendar for an event with the given uid and shows the first match; a
// calendar that raises an error is skipped by its try block. Without a match, it builds the date
// from the arguments and views that day. Setting the day to 1 before changing year and month
// starts the change from a day that every month has.
const QString &calendarShowScript()
{
    static const QString script = QStringLiteral("on run argv\n"
                                                 "    set theUID to item 1 of argv\n"
                                                 "    set y to (item 2 of argv) as integer\n"
                                                 "    set mo to (item 3 of argv) as integer\n"
                                                 "    set dd to (item 4 of argv) as integer\n"
                                                 "    set secs to (item 5 of argv) as integer\n"
                                                 "    tell application \"Calendar\"\n"
                                                 "        activate\n"
                                                 "        repeat with c in calendars\n"
                                                 "            try\n"
                                                 "                set evs to (events of c whose uid is theUID)\n"
                                                 "                if (count of evs) > 0 then\n"
                                                 "                    show item 1 of evs\n"
                                                 "                    return\n"
                                                 "                end if\n"
                                                 "            end try\n"
                                                 "        end repeat\n"
                                                 "        set d to current date\n"
                                                 "        set day of d to 1\n"
                                                 "        set year of d to y\n"
                                                 "        set month of d to mo\n"
                                                 "        set day of d to dd\n"
                                                 "        set time of d to secs\n"
                                                 "        view calendar at d\n"
                                                 "    end tell\n"
                                                 "end run");
    return script;
}
