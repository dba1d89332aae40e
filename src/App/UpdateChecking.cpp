#include "App/UpdateChecking.h"

#include "App/ShellCards.h"
#include "Support/Defaults.h"

#include <QCoreApplication>

UpdateChecking::UpdateChecking(Defaults *defaults, QObject *parent) : QObject(parent), m_defaults(defaults)
{
}

bool UpdateChecking::consumeJustUpdated()
{
    return ::consumeJustUpdated(defaults(), runningVersion());
}

QString UpdateChecking::runningVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version falls back to the version compiled into the build.
    return version.isEmpty() ? QStringLiteral(QUILLANTHOR_VERSION) : version;
}

QString UpdateChecking::stateName() const
{
    switch (m_state) {
    case State::idle:
        return QStringLiteral("idle");
    case State::checking:
        return QStringLiteral("checking");
    case State::upToDate:
        return QStringLiteral("upToDate");
    case State::failed:
        return QStringLiteral("failed");
    case State::available:
        return QStringLiteral("available");
    }
    return {};
}

void UpdateChecking::setState(State state, const QString &version)
{
    // The version is kept only for available, so setState(upToDate, "1.2") stores an empty
    // version, and repeating the same call does not signal.
    const QString kept = state == State::available ? version : QString();
    if (state == m_state && kept == m_version)
        return;
    m_state = state;
    m_version = kept;
    Q_EMIT stateChanged();
}

Defaults &UpdateChecking::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

void NoUpdateChecker::check(bool, std::function<void()> done)
{
    setState(State::failed);
    if (done)
        done();
}

void ScriptedUpdateChecker::check(bool manual, std::function<void()> done)
{
    checks << manual;
    m_done = std::move(done);
    setState(State::checking);
    if (!holdChecks)
        finish(nextResult);
}

void ScriptedUpdateChecker::finish(State result, const QString &version)
{
    setState(result, version);
    if (result == State::available && onUpdateAvailable) {
        NotchNotification card(QStringLiteral("Quillanthor"), version, QString(),
                               NotchNotification::Icon::symbol(QStringLiteral("arrow.down.circle"), QColor()));
        card.url = QUrl(QStringLiteral("quillanthor-app:aggiornamento"));
        onUpdateAvailable(card);
    }
    if (result == State::upToDate && onUpToDate)
        onUpToDate();
    // std::exchange clears the stored callback before calling it, so a second finish() without a
    // new check calls nothing.
    if (auto done = std::exchange(m_done, nullptr))
        done();
}
