/*
 * Supplies the translated texts and small decisions for one tool's card in the AI tools pane.
 * Apart from translation lookups and reading the operating system's name, each function depends
 * only on its arguments.
 */
#include "Settings/AIToolCardRules.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace AIToolCardRules {

bool isConnected(bool inConnectedSet, bool cliFound, bool webLoggedIn)
{
    // Example: a tool in the connected set with neither a local sign-in nor a web sign-in gives
    // false, so the card keeps offering "Collega".
    return inConnectedSet && (cliFound || webLoggedIn);
}

QString connectTitle(bool connected)
{
    return connected ? QCoreApplication::translate("AIToolCard", "Scollega")
                     : QCoreApplication::translate("AIToolCard", "Collega");
}

QString failureText(const QString &message)
{
    const QString text = QCoreApplication::translate("AIToolCard", "Non riesco a leggere i limiti.");
    if (message.isEmpty())
        return text;
    // Example: the message "timeout" gives "Non riesco a leggere i limiti. (timeout)".
    return text + QStringLiteral(" (") + message + QLatin1Char(')');
}

QString failureAction(AITool tool, bool webLoggedIn)
{
    if (webLoggedIn)
        return QCoreApplication::translate("AIToolCard", "Riprova");
    return QCoreApplication::translate("AIToolCard", "Accedi a %1").arg(aiToolWebName(tool));
}

std::optional<NotificationApp> desktopApp(AITool tool, const QList<NotificationApp> &apps)
{
    QStringList wanted;
    // Both sides are lowercased, so bundleID or programID match regardless of letter case. The
    // first matching app in list order wins.
    for (const QString &id : aiToolDesktopBundleIDs(tool))
        wanted << id.toLower();
    for (const NotificationApp &app : apps)
        if (wanted.contains(app.bundleID.toLower()) || wanted.contains(app.programID.toLower()))
            return app;
    return std::nullopt;
}

QString desktopAppTitle(const QString &name)
{
    return QCoreApplication::translate("AIToolCard", "Notifiche di %1").arg(name);
}

QString diagnosticsText(const QString &monitorDiagnostics, const QString &version, const QString &system)
{
    // An empty version is shown as "?".
    return monitorDiagnostics + QStringLiteral("\n  Quillanthor ") + (version.isEmpty() ? QStringLiteral("?") : version)
        + QStringLiteral(" · ") + system;
}

QString systemDescription()
{
    return QSysInfo::prettyProductName();
}

} // namespace AIToolCardRules
