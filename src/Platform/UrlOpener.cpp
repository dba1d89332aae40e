/*
 * Opens links through QDesktopServices and asks xdg-mime which desktop entry handles a URL scheme.
 * findHandler() starts one QProcess per query and answers through one of three handlers: a
 * timeout, a launch failure or the process finishing. An invalid scheme is answered on a later
 * turn of the event loop without starting anything.
 */
#include "Platform/UrlOpener.h"

#include "Support/Scheduler.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

Q_LOGGING_CATEGORY(lcUrlOpener, "quillanthor.platform.urls", QtWarningMsg)

namespace {
UrlOpener *s_urlOpener = nullptr;

// A URL scheme as RFC 3986 allows it; anything else never reaches the child's arguments.
bool isScheme(const QString &scheme)
{
    // At most 64 characters: a letter followed by up to 63 letters, digits, "+", "." or "-".
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]{0,63}$"));
    return pattern.match(scheme).hasMatch();
}
} // namespace

UrlOpener &UrlOpener::shared()
{
    if (s_urlOpener)
        return *s_urlOpener;
    // QUILLANTHOR_XDG_MIME replaces the xdg-mime program; it is read once, when the default opener
    // is first made.
    static DesktopUrlOpener opener(qEnvironmentVariable("QUILLANTHOR_XDG_MIME", QStringLiteral("xdg-mime")));
    return opener;
}

void UrlOpener::setShared(UrlOpener *opener)
{
    s_urlOpener = opener;
}

DesktopUrlOpener::DesktopUrlOpener(QString xdgMimePath, QObject *parent)
    : QObject(parent), m_xdgMime(std::move(xdgMimePath))
{
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        qCWarning(lcUrlOpener) << "the desktop opened nothing for a" << url.scheme() << "link";
    return opened;
}

void DesktopUrlOpener::findHandler(const QString &scheme, std::function<void(std::optional<QString>)> answer)
{
    // Shared by all three handlers; finish() empties it before calling, so the answer runs at most
    // once even if the timeout and finished both fire.
    auto reply = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(answer));
    auto finish = [reply](std::optional<QString> handler) {
        if (*reply)
            std::exchange(*reply, nullptr)(std::move(handler));
    };
    if (!isScheme(scheme)) {
        // Answered later rather than inside this call, like the other paths.
        Scheduler::shared().after(0, this, [finish]() { finish(std::nullopt); });
        return;
    }
    auto *process = new QProcess(this);
    // Bounds a system tool that hangs; the process is the context, so an answered query has no
    // deadline left.
    Scheduler::shared().after(queryTimeoutMs / 1000.0, process, [process, finish]() {
        qCWarning(lcUrlOpener) << "xdg-mime did not answer in time";
        // Disconnecting first keeps the error and finished handlers from running for this process
        // after the kill.
        process->disconnect();
        process->kill();
        process->deleteLater();
        finish(std::nullopt);
    });
    connect(process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished, which answers.
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(lcUrlOpener) << "xdg-mime can't run; no application handles link schemes";
        process->disconnect();
        process->deleteLater();
        finish(std::nullopt);
    });
    connect(process, &QProcess::finished, this, [process, finish](int exitCode, QProcess::ExitStatus status) {
        const QString handler = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
        process->disconnect();
        process->deleteLater();
        // Only a clean exit with exactly one non-empty output line counts as a handler.
        if (status != QProcess::NormalExit || exitCode != 0 || handler.isEmpty() || handler.contains(QLatin1Char('\n')))
            finish(std::nullopt);
        else
            finish(handler);
    });
    // Keeps stderr out of the output that is read as the handler name.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // The scheme is lowercased for the MIME type: "HTTPS" queries x-scheme-handler/https.
    process->start(
        m_xdgMime,
        {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme.toLower()});
}
