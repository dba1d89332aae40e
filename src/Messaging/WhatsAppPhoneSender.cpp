/*
 * Sends a WhatsApp reply by phone number. It builds a send URL carrying the text and opens it,
 * then polls until WhatsApp is frontmost and its focused element shows a probe of the text. After
 * that it posts Return and hands the focus back. Poll step, pauses and wait limits are seconds on
 * the services' clock, and the limits are longer when WhatsApp had to be launched. Every exit
 * writes a failure text, or none, into the shared result, and all exits but the invalid-URL one
 * leave a note.
 */
#include "Messaging/WhatsAppPhoneSender.h"

#include "Messaging/ReplyNote.h"
#include "Messaging/ReplyProbe.h"
#include "Messaging/WhatsAppChatDriver.h"
#include "Platform/AccessibilityHelpers.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

constexpr double phoneSenderPollStep = 0.08;
constexpr double phoneSenderSettle = 0.12;
constexpr double phoneSenderAfterReturn = 0.3;

// Upper bounds, in seconds, for the wait for WhatsApp to come forward (front) and for the text to
// show in its focused field (field).
struct PhoneSenderLimits
{
    double front;
    double field;
};
// Picked by whether WhatsApp was already running before the URL was opened: 4 s and 2.5 s then,
// otherwise 10 s and 5 s.
constexpr PhoneSenderLimits phoneSenderRunning{4.0, 2.5};
constexpr PhoneSenderLimits phoneSenderLaunched{10.0, 5.0};

} // namespace

std::optional<QString> whatsAppSendUrl(const QString &text, const QString &phone)
{
    // Only one leading plus is stripped: "+12 345" keeps its blank and fails the digit check, and
    // a lone "+" leaves nothing and fails too.
    const QString digits = phone.startsWith(QLatin1Char('+')) ? phone.mid(1) : phone;
    if (digits.isEmpty()
        || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // The text is percent-encoded, so a "&" or a blank in the message cannot split the query; the
    // strict-mode parse then refuses whatever is still invalid.
    const QString url = QStringLiteral("whatsapp://send?phone=") + digits + QStringLiteral("&text=")
                        + QString::fromLatin1(QUrl::toPercentEncoding(text));
    if (!QUrl(url, QUrl::StrictMode).isValid())
        return std::nullopt;
    return url;
}

bool focusedFieldContains(AccessibilityTree &tree, qint32 pid, const QString &text)
{
    // An empty probe never counts as seen, so the field wait runs to its limit and Return follows
    // the fixed wait.
    if (text.isEmpty())
        return false;
    // The focused element is looked up anew on each call, and containment rather than equality
    // lets other text sit around the probe.
    const AXElement focused = axElement(tree.application(pid), QStringLiteral("AXFocusedUIElement"));
    const std::optional<QString> value = axString(focused, QStringLiteral("AXValue"));
    return value && value->contains(text);
}

Task sendWhatsAppReplyByPhone(QString text, QString phone, std::optional<RunningApplication> returnTo,
                              ReplyServices services, std::shared_ptr<std::optional<QString>> failure)
{
    Scheduler &clock = services.clock();
    Workspace &workspace = services.apps();
    // Checked before the URL is opened, so a missing permission leaves WhatsApp untouched.
    if (!services.tree().isTrusted()) {
        setLastReplyNote(QStringLiteral("WhatsApp: manca l'Accessibilità"));
        *failure = QCoreApplication::translate("WhatsAppPhoneSender", "Serve il permesso Accessibilità per premere Invio");
        co_return;
    }
    const std::optional<QString> url = whatsAppSendUrl(text, phone);
    if (!url) {
        *failure = QCoreApplication::translate("WhatsAppPhoneSender", "Testo non valido");
        co_return;
    }
    const QList<RunningApplication> running = workspace.runningApplications();
    const bool alreadyRunning = std::any_of(running.cbegin(), running.cend(), [](const RunningApplication &app) {
        return app.bundleIdentifier == WhatsAppChatDriver::bundleIdentifier;
    });
    const PhoneSenderLimits limits = alreadyRunning ? phoneSenderRunning : phoneSenderLaunched;

    const double start = clock.uptime();
    workspace.openUrl(QUrl(*url));
    // Polls every 0.08 s until WhatsApp is in front or the front limit has passed since the URL
    // was opened; the check after the loop tells the two apart.
    while (!WhatsAppChatDriver::isFrontmost(workspace) && clock.uptime() - start < limits.front)
        co_await sleepFor(phoneSenderPollStep, nullptr, clock);
    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    if (!front || !WhatsAppChatDriver::isFrontmost(workspace)) {
        setLastReplyNote(QStringLiteral("WhatsApp: non è venuto davanti"));
        *failure = QCoreApplication::translate("WhatsAppPhoneSender", "WhatsApp non si è aperto");
        co_return;
    }

    // The field is searched for the probe, not the whole text. The loop stops as soon as the probe
    // is seen and then waits 0.12 s more. When it never shows, the whole field limit passes and
    // Return is still pressed, noted as a fixed wait.
    const QString probe = replyProbe(text);
    const double fieldStart = clock.uptime();
    bool seen = false;
    while (clock.uptime() - fieldStart < limits.field) {
        if (focusedFieldContains(services.tree(), front->pid, probe)) {
            co_await sleepFor(phoneSenderSettle, nullptr, clock);
            seen = true;
            break;
        }
        co_await sleepFor(phoneSenderPollStep, nullptr, clock);
    }
    // Checked again just before Return, so the key is not posted once another application has come
    // forward during the wait.
    if (!WhatsAppChatDriver::isFrontmost(workspace)) {
        setLastReplyNote(QStringLiteral("WhatsApp: non più davanti, Invio non premuto"));
        *failure = QCoreApplication::translate("WhatsAppPhoneSender", "Invio annullato: WhatsApp non è più davanti");
        co_return;
    }
    // Return goes out without modifier flags, and the 0.3 s pause comes before the focus goes back
    // to returnTo.
    WhatsAppChatDriver::postKey(WhatsAppChatDriver::returnKey, 0, services);
    co_await sleepFor(phoneSenderAfterReturn, nullptr, clock);
    WhatsAppChatDriver::giveFocusBack(returnTo, services);
    // The elapsed time counts from before the URL was opened, so it includes any launch and both
    // waits.
    setLastReplyNote(QStringLiteral("WhatsApp: inviato in %1 s (%2)")
                         .arg(replyElapsedText(clock.uptime() - start),
                              seen ? QStringLiteral("testo visto nel campo")
                                   : QStringLiteral("attesa fissa, campo non leggibile")));
    *failure = std::nullopt;
}
