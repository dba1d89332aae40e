/*
 * Runs JavaScript bodies in a web view and hands each result back to a Done callback through a Qt
 * WebChannel. run() files the callback under a fresh UUID token, wraps the body with the channel
 * library, and has the view's runJavaScript execute it on a later event-loop turn. The page
 * answers by calling Bridge::settle() with that token. settle() and cancelAll() remove callbacks
 * before calling them, so each Done runs at most once.
 */
#include "Platform/WebEngine/PageScriptRunner.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QQmlWebChannel>
#include <QUuid>

Q_LOGGING_CATEGORY(lcPageScript, "quillanthor.platform.webengine.script", QtWarningMsg)

namespace {
// Shipped inside Qt WebChannel's own resources.
const QString pageScriptChannelLibrary = QStringLiteral(":/qtwebchannel/qwebchannel.js");

QString pageScriptQuoted(const QString &text)
{
    // JSON-encodes a one-element array and strips the brackets, giving a quoted, escaped
    // JavaScript string: abc becomes "abc".
    const QByteArray json = QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

const QString &pageScriptLibrary()
{
    // Read once per process; an unreadable resource leaves it empty, which the constructor warns
    // about.
    static const QString source = [] {
        QFile file(pageScriptChannelLibrary);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}
} // namespace

// The one object the page sees: it can only settle a run.
class PageScriptRunner::Bridge : public QObject
{
    Q_OBJECT
public:
    explicit Bridge(PageScriptRunner *runner) : QObject(runner), m_runner(runner) {}
    Q_INVOKABLE void settle(const QString &token, bool ok, const QString &value)
    {
        m_runner->settle(token, ok, value);
    }

private:
    PageScriptRunner *m_runner;
};

PageScriptRunner::PageScriptRunner(QObject *parent)
    : QObject(parent), m_channel(new QQmlWebChannel(this)), m_bridge(new Bridge(this))
{
    // The wrapped script reaches the bridge under this name through c.objects.quillScripts.
    m_channel->registerObject(QStringLiteral("quillScripts"), m_bridge);
    if (pageScriptLibrary().isEmpty())
        qCWarning(lcPageScript) << "the web channel's page library is missing; page scripts will not answer";
}

PageScriptRunner::~PageScriptRunner() = default;

// A resolved value that isn't a string settles as an empty string; a rejection settles with its
// message, or else its string form.
QString PageScriptRunner::wrapped(const QString &body, const QString &token)
{
    // The channel is made once per document; a new page starts without it.
    return QStringLiteral("(function () {\n"
                          "if (!window.__quillScripts) {\n%1\n"
                          "window.__quillScripts = new Promise(function (resolve) {"
                          " new QWebChannel(qt.webChannelTransport, function (c) { resolve(c.objects.quillScripts); });"
                          " });\n}\n"
                          "const token = %2;\n"
                          "window.__quillScripts.then(function (bridge) {\n"
                          "(async function () {\n%3\n})().then(\n"
                          "function (v) { bridge.settle(token, true, typeof v === 'string' ? v : ''); },\n"
                          "function (e) { bridge.settle(token, false, String(e && e.message ? e.message : e)); });\n"
                          "});\n"
                          "})();")
        .arg(pageScriptLibrary(), pageScriptQuoted(token), body);
}

void PageScriptRunner::run(QObject *view, const QString &body, Done done)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_running.insert(token, std::move(done));
    QPointer<QObject> target(view);
    // Later, so `done` never runs inside this call even when the view is gone.
    QMetaObject::invokeMethod(
        this,
        [this, target, token, script = wrapped(body, token)] {
            // cancelAll() or an earlier settle may already have finished this run.
            if (!m_running.contains(token))
                return;
            if (!target)
                return settle(token, false, QStringLiteral("the page is gone"));
            // Called by name, so the view must offer an invokable runJavaScript taking one
            // QString; the run stays pending until the page settles or cancelAll() runs.
            QMetaObject::invokeMethod(target, "runJavaScript", Q_ARG(QString, script));
        },
        Qt::QueuedConnection);
}

void PageScriptRunner::cancelAll(const QString &reason)
{
    // Swapping the map out first means a Done that starts a new run files it in the fresh map,
    // where this call doesn't cancel it.
    const QHash<QString, Done> running = std::exchange(m_running, {});
    for (const Done &done : running)
        done({false, reason});
}

void PageScriptRunner::settle(const QString &token, bool ok, const QString &value)
{
    const auto it = m_running.find(token);
    if (it == m_running.end()) {
        qCDebug(lcPageScript) << "a settle for no running script was ignored";
        return;
    }
    // Copied and erased before the call, so a duplicate settle is ignored and a Done that runs or
    // settles others sees the map without this run.
    const Done done = it.value();
    m_running.erase(it);
    done({ok, value});
}

#include "PageScriptRunner.moc"
