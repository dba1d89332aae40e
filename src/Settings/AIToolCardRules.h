#pragma once

#include "Notifications/NotificationApps.h"
#include "Records/AITool.h"

#include <QList>
#include <QString>
#include <optional>

// The rules of a tool's card in the AI tools pane.
namespace AIToolCardRules {

// Connected for the card: the user connected the tool and its monitor has a source (the tool's
// local sign-in or a web sign-in). Connected without a source still offers "Collega".
bool isConnected(bool inConnectedSet, bool cliFound, bool webLoggedIn);
// "Scollega" while connected, else "Collega".
QString connectTitle(bool connected);
// The failure hint: "Non riesco a leggere i limiti." with " (message)" when there is one.
QString failureText(const QString &message);
// The hint's main button: "Riprova" when signed in on the web, else "Accedi a <site>".
QString failureAction(AITool tool, bool webLoggedIn);
// The first known application, in list order, that is the tool's desktop application.
std::optional<NotificationApp> desktopApp(AITool tool, const QList<NotificationApp> &apps);
// "Notifiche di <name>".
QString desktopAppTitle(const QString &name);
// The monitor's diagnostics, then "\n  Quillanthor <version> · <system> <system version>".
QString diagnosticsText(const QString &monitorDiagnostics, const QString &version, const QString &system);
// The operating system and its version as this machine names it (the pretty product name).
QString systemDescription();

} // namespace AIToolCardRules
