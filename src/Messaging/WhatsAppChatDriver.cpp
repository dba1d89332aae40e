#include "Messaging/WhatsAppChatDriver.h"

#include "Messaging/ReplyProbe.h"
#include "Platform/AccessibilityHelpers.h"

#include <QCoreApplication>

namespace {

struct WhatsAppWait
{
    double interval;
    int bound;
};
constexpr WhatsAppWait whatsAppLaunchWait{0.1, 100};
constexpr WhatsAppWait whatsAppFrontWait{0.05, 40};
constexpr WhatsAppWait whatsAppWindowWait{0.1, 60};
constexpr WhatsAppWait whatsAppHeaderWait{0.06, 40};
constexpr double whatsAppAfterFocus = 0.08;
constexpr double whatsAppAfterInsert = 0.12;
constexpr WhatsAppWait whatsAppVisibleWait{0.05, 20};
constexpr WhatsAppWait whatsAppEmptiedWait{0.05, 20};

QString whatsAppText(const char *text)
{
    return QCoreApplication::translate("WhatsAppChatDriver", text);
}

// The rows that carry the chat's name, whole or followed by ", ".
QList<WhatsAppChatDriver::Row> whatsAppMatchingRows(const WhatsAppChatDriver::WindowReading &reading,
                                                    const QString &name)
{
    QList<WhatsAppChatDriver::Row> out;
    const QString prefix = name + QStringLiteral(", ");
    for (const WhatsAppChatDriver::Row &row : reading.rows) {
        const bool matches = std::any_of(row.labels.cbegin(), row.labels.cend(), [&](const QString &label) {
            return label == name || label.startsWith(prefix);
        });
        if (matches)
            out << row;
    }
    return out;
}

} // namespace

namespace WhatsAppChatDriver {

namespace {

// WhatsApp running (launched when it is not) and in front: its process, or none with the reason.
Task bringForward(ReplyServices services, std::shared_ptr<std::optional<RunningApplication>> app,
                  std::shared_ptr<bool> missing)
{
    Workspace &workspace = services.apps();
    auto firstRunning = [&workspace]() -> std::optional<RunningApplication> {
        for (const RunningApplication &running : workspace.runningApplications()) {
            if (running.bundleIdentifier == bundleIdentifier)
                return running;
        }
        return std::nullopt;
    };
    std::optional<RunningApplication> whatsApp = firstRunning();
    if (!whatsApp) {
        if (!workspace.knowsApplication(bundleIdentifier) || !workspace.openApplication(bundleIdentifier)) {
            *missing = true;
            co_return;
        }
        for (int wait = 0; wait < whatsAppLaunchWait.bound && !whatsApp; ++wait) {
            co_await sleepFor(whatsAppLaunchWait.interval, nullptr, services.clock());
            whatsApp = firstRunning();
        }
        if (!whatsApp) {
            *missing = true;
            co_return;
        }
    }
    workspace.activate(whatsApp->pid);
    for (int check = 0; check < whatsAppFrontWait.bound && !isFrontmost(workspace); ++check)
        co_await sleepFor(whatsAppFrontWait.interval, nullptr, services.clock());
    if (isFrontmost(workspace))
        *app = whatsApp;
}

Task waitForReading(AXElement element, ReplyServices services, std::shared_ptr<std::optional<WindowReading>> out)
{
    for (int reading = 0; reading < whatsAppWindowWait.bound; ++reading) {
        *out = readWindow(element);
        if (*out)
            co_return;
        co_await sleepFor(whatsAppWindowWait.interval, nullptr, services.clock());
    }
}

} // namespace

Task reply(QString text, QString chatName, std::optional<RunningApplication> previous, ReplyServices services,
           std::shared_ptr<ReplyResult> result)
{
    auto fail = [&](const char *failure, const QString &detail, bool focusBack) {
        if (focusBack)
            giveFocusBack(previous, services);
        *result = {whatsAppText(failure), detail};
    };
    const QString name = clean(chatName);
    if (!services.tree().isTrusted()) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Serve il permesso Accessibilità"), QStringLiteral("manca l'Accessibilità"), false);
        co_return;
    }
    if (name.isEmpty()) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Chat senza nome"), QStringLiteral("nome vuoto"), false);
        co_return;
    }
    auto app = std::make_shared<std::optional<RunningApplication>>();
    auto missing = std::make_shared<bool>(false);
    co_await bringForward(services, app, missing);
    if (*missing) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "WhatsApp non si è aperto"), QCoreApplication::translate("WhatsAppChatDriver", "WhatsApp non in esecuzione"), false);
        co_return;
    }
    if (!*app) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "WhatsApp non è venuto davanti"), QStringLiteral("non davanti"), false);
        co_return;
    }
    const AXElement element = services.tree().application((*app)->pid);
    auto found = std::make_shared<std::optional<WindowReading>>();
    co_await waitForReading(element, services, found);
    if (!*found) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Finestra di WhatsApp non leggibile"), QStringLiteral("finestra senza elenco/campo"), false);
        co_return;
    }
    WindowReading reading = **found;
    if (reading.header != name) {
        const QList<Row> matching = whatsAppMatchingRows(reading, name);
        if (matching.size() != 1) {
            fail(matching.isEmpty() ? QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Chat non trovata tra le recenti di WhatsApp") : QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Più chat con lo stesso nome"),
                 QStringLiteral("righe col nome: %1 su %2").arg(matching.size()).arg(reading.rows.size()), true);
            co_return;
        }
        if (services.tree().performAction(matching.first().element, QStringLiteral("AXPress")) != AXError::success) {
            fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Non riesco ad aprire la chat"), QStringLiteral("AXPress sulla riga fallito"), true);
            co_return;
        }
        std::optional<WindowReading> verified;
        for (int attempt = 0; attempt < whatsAppHeaderWait.bound; ++attempt) {
            co_await sleepFor(whatsAppHeaderWait.interval, nullptr, services.clock());
            verified = readWindow(element);
            if (verified && verified->header == name)
                break;
            verified.reset();
        }
        if (!verified) {
            fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "La chat aperta non corrisponde"), QStringLiteral("intestazione diversa dopo il clic"), true);
            co_return;
        }
        reading = *verified;
    }
    const AXElement field = reading.field;
    if (!fieldText(field).isEmpty()) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "C'è una bozza nella chat: rispondi da WhatsApp"), QStringLiteral("campo non vuoto"), true);
        co_return;
    }
    services.tree().setAttribute(field, QStringLiteral("AXFocused"), AXValue(1.0));
    co_await sleepFor(whatsAppAfterFocus, nullptr, services.clock());
    const QString probe = clean(replyProbe(text));
    services.tree().setAttribute(field, QStringLiteral("AXSelectedText"), AXValue(text));
    co_await sleepFor(whatsAppAfterInsert, nullptr, services.clock());
    auto shows = [&]() { return clean(fieldText(field)).contains(probe); };
    QString method = QStringLiteral("AXSelectedText");
    if (!shows()) {
        co_await paste(text, services);
        method = QStringLiteral("incolla");
    }
    bool visible = false;
    for (int check = 0; check < whatsAppVisibleWait.bound; ++check) {
        visible = shows();
        if (visible)
            break;
        co_await sleepFor(whatsAppVisibleWait.interval, nullptr, services.clock());
    }
    if (!visible) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Non riesco a scrivere nella chat"), QStringLiteral("testo non comparso nel campo (%1)").arg(method), true);
        co_return;
    }
    const std::optional<WindowReading> last = isFrontmost(services.apps()) ? readWindow(element) : std::nullopt;
    if (!last || last->header != name) {
        fail(QT_TRANSLATE_NOOP("WhatsAppChatDriver", "Invio annullato: la chat è cambiata"),
             QStringLiteral("controllo finale fallito (testo lasciato nel campo)"), false);
        co_return;
    }
    postKey(returnKey, 0, services);
    bool emptied = false;
    for (int check = 0; check < whatsAppEmptiedWait.bound && !emptied; ++check) {
        co_await sleepFor(whatsAppEmptiedWait.interval, nullptr, services.clock());
        emptied = !shows();
    }
    giveFocusBack(previous, services);
    *result = {std::nullopt, emptied ? QStringLiteral("inviato (%1)").arg(method)
                                     : QStringLiteral("Invio premuto, campo non svuotato (%1)").arg(method)};
}

Task openChat(QString chatName, ReplyServices services, std::shared_ptr<bool> result)
{
    *result = false;
    const QString name = clean(chatName);
    if (!services.tree().isTrusted() || name.isEmpty())
        co_return;
    auto app = std::make_shared<std::optional<RunningApplication>>();
    auto missing = std::make_shared<bool>(false);
    co_await bringForward(services, app, missing);
    if (*missing || !*app)
        co_return;
    *result = true;
    const AXElement element = services.tree().application((*app)->pid);
    auto found = std::make_shared<std::optional<WindowReading>>();
    co_await waitForReading(element, services, found);
    if (!*found || (*found)->header == name)
        co_return;
    const QList<Row> matching = whatsAppMatchingRows(**found, name);
    if (matching.size() == 1)
        services.tree().performAction(matching.first().element, QStringLiteral("AXPress"));
}

} // namespace WhatsAppChatDriver
