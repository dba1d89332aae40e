/*
 * Runs the system log tool as a child process that streams ndjson lines from the notification
 * daemon, and turns each line into events: database saves, presentations of a notification, and
 * notification text. Presentations and texts arrive separately and are paired by request
 * identifier, in either order, within pairingWindow. Repeated presentations with the same ident
 * and uuid within duplicateWindow are dropped. The process is relaunched after a delay when it
 * exits or fails to start, watched for on disk when the tool is missing, and left stopped once it
 * reports needing an administrator. Status lines and a diary of outcomes feed diagnosticsText.
 */
#include "Notifications/NotificationLogWatcher.h"

#include "Notifications/CaptureCard.h"
#include "Notifications/LogMessageFields.h"
#include "Notifications/NotificationText.h"
#include "Platform/SystemLogTool.h"
#include "Support/LineProcess.h"
#include "Support/PathWatch.h"

#include <QFileInfo>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcNotificationLog, "quillanthor.notifications.log", QtWarningMsg)

namespace {

const QString kOff = QStringLiteral("Log di sistema: spento");
const QString kNeedsAdmin = QStringLiteral("Log di sistema: serve un utente amministratore");

// The value of `name:"…"` in a presentation message; none when missing or unclosed.
std::optional<QString> attribute(const QString &message, const QString &name)
{
    const QString opening = name + QStringLiteral(":\"");
    const qsizetype start = message.indexOf(opening);
    if (start < 0)
        return std::nullopt;
    const qsizetype valueStart = start + opening.size();
    const qsizetype end = message.indexOf(QLatin1Char('"'), valueStart);
    if (end < 0)
        return std::nullopt;
    return message.mid(valueStart, end - valueStart);
}

// An entry is erased when its age, read through `at`, is at least window seconds. The iterator
// returned by erase keeps the loop valid while removing.
template <typename Map, typename AgeOf> void dropOlderThan(Map &map, Date now, double window, AgeOf at)
{
    for (auto it = map.begin(); it != map.end();) {
        if (now.secondsSince(at(it.value())) >= window)
            it = map.erase(it);
        else
            ++it;
    }
}

} // namespace

NotificationLogWatcher::NotificationLogWatcher(Scheduler &scheduler, QObject *parent)
    : QObject(parent),
      m_scheduler(scheduler),
      m_contentStatus(QStringLiteral("testo nel log: nessuna notifica vista")),
      m_statusText(kOff),
      m_restart(scheduler, this, restartDelay, longestRestartDelay),
      m_diary(diaryLines, QStringLiteral("HH:mm:ss.z"), scheduler)
{
}

// Cancelling the pending restart keeps its callback from running on a destroyed watcher.
NotificationLogWatcher::~NotificationLogWatcher()
{
    m_restart.cancel();
}

// This is the filter passed after --predicate. It selects usernoted's application and storage
// messages from one subsystem, plus the Spotlight category of the other; handleLine recognizes
// only prefixes of messages drawn from these.
QString NotificationLogWatcher::predicate()
{
    return QStringLiteral(
        "(process == \"usernoted\" AND subsystem == \"com.apple.unc\" AND (category == \"application\" "
        "OR category == \"storage\")) OR (subsystem == \"com.apple.usernotificationsd\" AND category == "
        "\"Spotlight\")");
}

QStringList NotificationLogWatcher::arguments()
{
    return {QStringLiteral("stream"),
            QStringLiteral("--style"),
            QStringLiteral("ndjson"),
            QStringLiteral("--level"),
            QStringLiteral("default"),
            QStringLiteral("--predicate"),
            predicate()};
}

// A start while a process is already running only records that the watcher should keep running.
void NotificationLogWatcher::start()
{
    m_wantsRunning = true;
    if (!m_hasProcess)
        launch();
}

// m_wantsRunning is cleared first, so a later exit report, tool watch or restart callback all
// refuse to launch again.
void NotificationLogWatcher::stop()
{
    m_wantsRunning = false;
    m_restart.cancel();
    m_toolWatch.reset();
    if (m_process)
        m_process->terminate(); // its late reports are not delivered
    m_hasProcess = false;
    m_statusText = kOff;
}

void NotificationLogWatcher::launch()
{
    // The LineProcess and its callbacks are built once and reused by every later launch.
    if (!m_process) {
        m_process = new LineProcess(this);
        m_process->setMaxPendingBytes(maxLineBytes);
        m_process->onLine = [this](const QByteArray &line) { handleLine(line); };
        m_process->onStarted = [this] { m_statusText = QStringLiteral("Log di sistema: in ascolto"); };
        m_process->onStartFailed = [this](const QString &error) {
            m_hasProcess = false;
            m_statusText = QStringLiteral("Log di sistema: non avviato (") + error + QLatin1Char(')');
            // When the tool's file is not executable, retrying on a timer cannot help, so the
            // watcher waits for the file to appear instead. Otherwise only the first failure in a
            // run of failures is logged, and a restart is scheduled.
            if (!QFileInfo(SystemLogTool::path()).isExecutable()) {
                waitForTool(error);
                return;
            }
            if (m_restart.failures() == 0)
                qCWarning(lcNotificationLog) << "log stream off: the log tool did not start:" << error;
            scheduleRestart();
        };
        m_process->onExited = [this](int status) { processExited(status); };
    }
    m_hasProcess = true;
    // The flag stays false until the first line of this run arrives; that line marks the restart
    // as succeeded.
    m_runAnswered = false;
    m_process->start(SystemLogTool::path(), arguments());
}

void NotificationLogWatcher::waitForTool(const QString &error)
{
    // Only one watch exists at a time. The pending restart is cancelled so that the timer and the
    // watch cannot both launch the tool.
    if (m_toolWatch)
        return;
    m_restart.cancel();
    const QString tool = SystemLogTool::path();
    qCWarning(lcNotificationLog).noquote() << "log stream off: no log tool at" << tool << "(" + error + ");"
                                           << "launched when it appears";
    m_toolWatch = std::make_unique<PathWatch>(tool, [this, tool] {
        // The watch may fire for any change to the path. A launch follows only when the tool is
        // executable, still wanted, and not already running.
        if (!QFileInfo(tool).isExecutable() || !m_wantsRunning || m_hasProcess)
            return;
        // Inside the watch's own call: it goes once this call is over.
        QMetaObject::invokeMethod(this, [this] {
            m_toolWatch.reset();
            if (m_wantsRunning && !m_hasProcess)
                launch();
        }, Qt::QueuedConnection);
    });
}

void NotificationLogWatcher::processExited(int exitStatus)
{
    m_hasProcess = false;
    if (!m_wantsRunning)
        return;
    if (!m_statusText.contains(QLatin1String("admin")))
        m_statusText = QStringLiteral("Log di sistema: terminato (codice %1), riparto").arg(exitStatus);
    // An exit from a run that is still wanted schedules a relaunch through the restart backoff.
    scheduleRestart();
}

void NotificationLogWatcher::scheduleRestart()
{
    if (!m_wantsRunning)
        return;
    // The callback checks again whether the tool is wanted and not running, because a stop or
    // another launch may have happened during the wait.
    m_restart.failed([this] {
        if (m_wantsRunning && !m_hasProcess)
            launch();
    });
}

void NotificationLogWatcher::handleLine(const QByteArray &line)
{
    // A tool that delivers lines works: its next end restarts it after the shortest wait again.
    if (m_hasProcess && !std::exchange(m_runAnswered, true))
        m_restart.succeeded();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // Lines that are not a JSON object are the tool's own plain text. One that decodes as UTF-8
    // and contains "admin" in any letter case means the tool cannot stream for this user.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(line);
        if (!decoder.hasError() && text.toLower().contains(QLatin1String("admin"))) {
            qCWarning(lcNotificationLog) << "log stream off: the log tool needs an administrator";
            m_statusText = kNeedsAdmin;
            m_wantsRunning = false; // the exit that follows must not restart the tool
        }
        return;
    }
    const QJsonValue eventMessage = document.object().value(QStringLiteral("eventMessage"));
    if (!eventMessage.isString())
        return;
    const QString message = eventMessage.toString();

    // Only these three message kinds are handled, each recognized by its prefix; every other
    // message is ignored.
    if (message.startsWith(QLatin1String("Closing db"))) {
        log(QStringLiteral("database salvato"));
        if (onDatabaseSaved)
            onDatabaseSaved();
    } else if (message.startsWith(QLatin1String("Associating AppEntity "))) {
        handleText(message);
    } else if (message.startsWith(QLatin1String("Presenting <NotificationRecord"))) {
        handlePresentation(message);
    }
}

void NotificationLogWatcher::handlePresentation(const QString &message)
{
    const std::optional<QString> app = attribute(message, QStringLiteral("app"));
    if (!app)
        return;
    const QString ident = attribute(message, QStringLiteral("ident")).value_or(QString());
    const QString uuid = attribute(message, QStringLiteral("uuid")).value_or(QString());
    const Date now = m_scheduler.now();

    // Old keys are pruned before the check, so a repeat that arrives after duplicateWindow counts
    // as a new presentation. For example, ident "A" with an empty uuid gives the key "A|".
    dropOlderThan(m_recent, now, duplicateWindow, [](Date at) { return at; });
    // Without either attribute there is nothing that tells two presentations apart, so they are
    // never taken for repeats of each other.
    if (!ident.isEmpty() || !uuid.isEmpty()) {
        const QString key = ident + QLatin1Char('|') + uuid;
        if (m_recent.contains(key))
            return;
        m_recent.insert(key, now);
    }

    const QString req = attribute(message, QStringLiteral("req")).value_or(QString());
    // Stored texts are pruned before the lookup, so a text older than pairingWindow is never
    // paired. take removes the text, so each one pairs only once.
    dropOlderThan(m_contents, now, pairingWindow, [](const StoredContent &stored) { return stored.at; });
    // An empty request identifier names no request, so it pairs with no stored text.
    const std::optional<StoredContent> stored =
        req.isEmpty() || !m_contents.contains(req) ? std::nullopt : std::optional(m_contents.take(req));

    // Without stored text, the presentation is reported through onPresent at once. Its request is
    // remembered so that a text arriving later can still be delivered through onContent.
    if (!stored) {
        dropOlderThan(m_presentedWithoutContent, now, pairingWindow, [](Date at) { return at; });
        if (!req.isEmpty())
            m_presentedWithoutContent.insert(req, now);
        log(*app);
        if (onPresent)
            onPresent(*app);
        return;
    }
    // The figure is how long the text waited. For example, a text stored at 10.00 s and presented
    // at 10.35 s gives "pronto 0.35 s prima del suono".
    log(*app + QStringLiteral(" · testo dal log (pronto ") + QString::asprintf("%.2f", now.secondsSince(stored->at))
        + QStringLiteral(" s prima del suono)"));
    if (onContent)
        onContent(stored->card);
}

void NotificationLogWatcher::handleText(const QString &message)
{
    if (!message.contains(QLatin1String("UserNotificationEntity(")))
        return;
    const QString rest = message.mid(22); // after "Associating AppEntity "
    const qsizetype headEnd = rest.indexOf(QLatin1String(": ["));
    if (headEnd < 0)
        return;
    // The split is at the first colon, so the bundle holds no colon while the ident may. For
    // example, "com.example.app:1234: [..." gives bundle "com.example.app" and ident "1234".
    const QString head = rest.left(headEnd);
    const qsizetype colon = head.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const QString bundle = head.left(colon);
    const QString ident = head.mid(colon + 1);

    const MessageField title = messageField(QStringLiteral("_title"), message);
    const MessageField subtitle = messageField(QStringLiteral("_subtitle"), message);
    const MessageField body = messageField(QStringLiteral("_body"), message);
    // A single redacted field makes the whole text unusable. Only the status changes, and no card
    // is made.
    if (title.isRedacted() || subtitle.isRedacted() || body.isRedacted()) {
        m_contentStatus = QStringLiteral("testo nel log: nascosto (profilo non installato)");
        return;
    }
    if (!title.hasText() && !subtitle.hasText() && !body.hasText())
        return;
    m_contentStatus = QStringLiteral("testo nel log: visibile");
    // A text without a request identifier can never be matched with its presentation.
    if (ident.isEmpty())
        return;

    const Date now = m_scheduler.now();
    const NotchNotification card =
        makeCaptureCard(bundle, title.text, subtitle.text, cleanSenderPrefix(body.text), now);
    // If the presentation came first, the text is delivered now and the pending request is
    // forgotten. Otherwise the card waits for its presentation to take it.
    if (!m_presentedWithoutContent.contains(ident)) {
        m_contents.insert(ident, StoredContent{card, now});
        return;
    }
    m_presentedWithoutContent.remove(ident);
    log(bundle + QStringLiteral(" · testo dal log (dopo il suono)"));
    if (onContent)
        onContent(card);
}

void NotificationLogWatcher::log(const QString &text)
{
    m_diary.add(text);
}

// Builds the heading, the process status and the content status, then each diary line indented by
// two spaces, with a placeholder line when the diary is empty.
QString NotificationLogWatcher::diagnosticsText() const
{
    QStringList lines{QStringLiteral("Segnale immediato (log di sistema)"), QStringLiteral("  ") + m_statusText,
                      QStringLiteral("  ") + m_contentStatus};
    if (m_diary.lines().isEmpty())
        lines.append(QStringLiteral("  nessuna notifica vista dal log"));
    for (const QString &line : m_diary.lines())
        lines.append(QStringLiteral("  ") + line);
    return lines.join(QLatin1Char('\n'));
}
