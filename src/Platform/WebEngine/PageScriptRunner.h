#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QQmlWebChannel;

// Runs scripts in a Qt WebEngine page as the body of an asynchronous function (so they may
// `await` and `return`) and answers the value the function settles to. The page's own
// runJavaScript cannot wait for a promise, so the settled value comes back through a web channel
// that the page's view must use (`channel()` as the WebEngineView's `webChannel`).
//
// Contract:
// - Main thread. `done` runs once, later: with the script's string result (any other result
//   gives an empty text), with the script's error, or with `cancelAll`'s reason.
// - Each run has a random token; a settle naming no running token (another page's, a forged one)
//   is ignored. A run whose page navigates away never settles: its owner ends it with
//   `cancelAll` (a load time-out, a dropped page).
class PageScriptRunner : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        QString value; // the string result, or the error's text
    };
    using Done = std::function<void(const Result &)>;

    explicit PageScriptRunner(QObject *parent = nullptr);
    ~PageScriptRunner() override;

    // The channel the page's view must carry.
    QQmlWebChannel *channel() const { return m_channel; }
    // Runs `body` in `view`, a WebEngineView item whose `webChannel` is `channel()`.
    void run(QObject *view, const QString &body, Done done);
    void cancelAll(const QString &reason);
    int running() const { return int(m_running.size()); }

    // The page's script wrapped so that it reports through the channel: exposed for tests.
    static QString wrapped(const QString &body, const QString &token);

private:
    class Bridge;
    void settle(const QString &token, bool ok, const QString &value);

    QQmlWebChannel *m_channel;
    Bridge *m_bridge;
    QHash<QString, Done> m_running;
};
