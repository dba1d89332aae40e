/*
 * Builds what the settings panes show that needs more than one stored value. It reads the host's
 * primitives (aiToolState, webMessengerStates, the menu-bar keys, notificationApps) and passes
 * them through the rules namespaces. Per-row data goes back to QML as QVariantMaps, or lists of
 * them, keyed by the strings the panes bind to. Tool names and menu-bar keys coming from QML are
 * parsed first. An unknown tool or an empty menu-bar key makes the call do nothing or return an
 * empty value. webMessengerService supplies the fixed name, instructions and bundle IDs of a
 * messenger state.
 */
#include "Settings/SettingsHost.h"

#include "Notifications/NotificationApps.h"
#include "Settings/AIToolCardRules.h"
#include "Settings/AppearanceRules.h"
#include "Settings/NotificationAppsRules.h"
#include "Settings/PermissionProbes.h"

#include <QColor>
#include <QCoreApplication>

// What the panes show that is more than one stored value: composed here from the host's
// primitives with the panes' rules, so every host shows the same.

namespace {

// An empty key means no menu-bar choice, so fromKey is asked only about a non-empty key, and its
// own optional passes through unchanged.
std::optional<MenuBarUsageChoice> settingsHostChoice(const QString &key)
{
    return key.isEmpty() ? std::nullopt : MenuBarUsageChoice::fromKey(key);
}

// Flattens one messenger state into its row map. Fields that belong to one status are blank in
// every other status: passwordHint is empty unless needsPassword, and failureHint is empty unless
// failed. "connects" is true only while off, and "ready" only while ready. A null QR image becomes
// an invalid QVariant rather than an empty QImage.
QVariantMap settingsHostMessengerMap(const SettingsWebMessengerState &state)
{
    using namespace WebMessengerRowRules;
    const bool failed = state.status == Status::failed;
    return {{QStringLiteral("service"), state.service},
            {QStringLiteral("name"), state.name},
            {QStringLiteral("instructions"), state.instructions},
            {QStringLiteral("subtitle"), subtitleText(state.name, state.status, state.enabledKey)},
            {QStringLiteral("ready"), state.status == Status::ready},
            {QStringLiteral("badgeText"), badgeText(state.status)},
            {QStringLiteral("badgeLevel"), levelName(badgeLevel(state.status))},
            {QStringLiteral("buttonTitle"), buttonTitle(state.status)},
            {QStringLiteral("connects"), state.status == Status::off},
            {QStringLiteral("qrBlock"), qrBlockShown(state.status, state.enabledKey)},
            {QStringLiteral("qrImage"), state.qrImage.isNull() ? QVariant() : QVariant::fromValue(state.qrImage)},
            {QStringLiteral("passwordHint"),
             state.status == Status::needsPassword ? passwordHintText(state.name) : QString()},
            {QStringLiteral("pageButton"), pageButtonTitle(state.pageShown)},
            {QStringLiteral("failureHint"), failed ? failureHintText(state.name, state.failure) : QString()}};
}

} // namespace

// Does nothing without a notification-apps model; otherwise setShown is handed
// scheduleBannerReapply as its callback.
void SettingsHost::setAppShown(const QString &bundleID, bool on)
{
    if (NotificationApps *apps = notificationApps())
        NotificationAppsRules::setShown(*apps, bundleID, on, [this] { scheduleBannerReapply(); });
}

// Reloads only when the list is empty, so opening the pane again leaves a filled list alone; a
// null model is skipped.
void SettingsHost::loadAppsIfEmpty()
{
    NotificationApps *apps = notificationApps();
    if (apps && apps->apps().isEmpty())
        apps->reload();
}

// Collects the bundle IDs of every messenger whose status is not ready, lower-cased. For example,
// a state with status off and bundle ID "Net.Example.App" adds "net.example.app". A ready
// messenger adds nothing, and duplicates across states are kept.
QStringList SettingsHost::hiddenAppBundleIDs() const
{
    QStringList ids;
    for (const SettingsWebMessengerState &state : webMessengerStates())
        if (state.status != WebMessengerRowRules::Status::ready)
            for (const QString &id : state.bundleIDs)
                ids << id.toLower();
    return ids;
}

// Raw values of the tools whose state has inConnectedSet, in aiToolAllCases order.
QStringList SettingsHost::aiConnectedNames() const
{
    QStringList names;
    for (AITool tool : aiToolAllCases())
        if (aiToolState(tool).inConnectedSet)
            names << aiToolRawValue(tool);
    return names;
}

// Returns an empty map for an unrecognised raw value. "connected" combines the connected set, the
// CLI being found and the web login through isConnected. When connected, the subtitle is the live
// status line, otherwise the tool's settings subtitle. The ask fields are filled for every tool,
// though showsAsk is true only for AITool::claude. askSubtitle shows askLastError when it is
// non-empty, else the translated default.
QVariantMap SettingsHost::aiToolCard(const QString &raw) const
{
    const std::optional<AITool> known = aiToolFromRawValue(raw);
    if (!known)
        return {};
    const AITool tool = *known;
    const SettingsAIToolState state = aiToolState(tool);
    const bool connected = AIToolCardRules::isConnected(state.inConnectedSet, state.cliFound, state.webLoggedIn);
    const bool failed = state.status.kind == AIUsageStatus::Kind::failed;
    QVariantMap card{
        {QStringLiteral("tool"), raw},
        {QStringLiteral("title"), aiToolDisplayName(tool)},
        {QStringLiteral("icon"),
         tool == AITool::claude ? QStringLiteral("sparkle") : QStringLiteral("chevron.left.forwardslash.chevron.right")},
        {QStringLiteral("tint"), QVariant::fromValue(tool == AITool::claude ? QColor(217, 119, 87) : QColor(16, 163, 127))},
        {QStringLiteral("connected"), connected},
        {QStringLiteral("subtitle"), connected ? state.statusLine : aiToolSettingsSubtitle(tool)},
        {QStringLiteral("connectTitle"), AIToolCardRules::connectTitle(connected)},
        {QStringLiteral("failureText"), failed ? AIToolCardRules::failureText(state.status.failure) : QString()},
        {QStringLiteral("failureAction"), AIToolCardRules::failureAction(tool, state.webLoggedIn)},
        {QStringLiteral("alertsOn"), state.alertsOn},
        {QStringLiteral("showsAsk"), tool == AITool::claude},
        {QStringLiteral("askOn"), askEnabled()},
        {QStringLiteral("askSubtitle"),
         askLastError().isEmpty() ? QCoreApplication::translate(
                                        "AIToolCard",
                                        "Permessi e domande di Claude Code, con risposta direttamente dal notch.")
                                  : askLastError()},
    };
    // The three desktop-app keys are added only when a model exists and desktopApp finds a match
    // in it; otherwise the card lacks them entirely. desktopAppOn is judged against the model's
    // excluded list.
    const NotificationApps *apps = notificationApps();
    if (const std::optional<NotificationApp> app =
            apps ? AIToolCardRules::desktopApp(tool, apps->apps()) : std::nullopt) {
        card.insert(QStringLiteral("desktopAppID"), app->bundleID);
        card.insert(QStringLiteral("desktopAppTitle"), AIToolCardRules::desktopAppTitle(app->name));
        card.insert(QStringLiteral("desktopAppOn"), NotificationAppsRules::isOn(*app, apps->excluded()));
    }
    return card;
}

// connectTool, disconnectTool and setToolAlerts all ignore an unrecognised tool name.
void SettingsHost::connectTool(const QString &tool)
{
    if (const std::optional<AITool> known = aiToolFromRawValue(tool))
        connectAITool(*known);
}

void SettingsHost::disconnectTool(const QString &tool)
{
    if (const std::optional<AITool> known = aiToolFromRawValue(tool))
        disconnectAITool(*known);
}

void SettingsHost::setToolAlerts(const QString &tool, bool on)
{
    if (const std::optional<AITool> known = aiToolFromRawValue(tool))
        setAIAlerts(*known, on);
}

// With a web login present the failure action refreshes usage, otherwise it starts sign-in.
// failureAction in aiToolCard is given the same webLoggedIn flag.
void SettingsHost::aiFailureAction(const QString &tool)
{
    const std::optional<AITool> known = aiToolFromRawValue(tool);
    if (!known)
        return;
    if (aiToolState(*known).webLoggedIn)
        refreshAIUsage(*known);
    else
        signInAITool(*known);
}

// Combines the tool's diagnostics with the app version string and the system description;
// copyAIDiagnostics passes this text to copyText.
QString SettingsHost::aiDiagnosticsText(AITool tool) const
{
    return AIToolCardRules::diagnosticsText(aiToolState(tool).diagnostics, PermissionProbes::appVersionString(),
                                            AIToolCardRules::systemDescription());
}

void SettingsHost::copyAIDiagnostics(const QString &tool)
{
    if (const std::optional<AITool> known = aiToolFromRawValue(tool))
        copyText(aiDiagnosticsText(*known));
}

QString SettingsHost::menuBarUsageTitle() const
{
    return AppearanceRules::menuTitle(settingsHostChoice(menuBarUsage()));
}

// Any stored style other than "ring" counts as ticks, so an empty or unknown value shows the ticks
// title.
QString SettingsHost::menuBarStyleTitle() const
{
    return AppearanceRules::styleTitle(menuBarUsageStyle() == QLatin1String("ring") ? MenuBarUsageStyle::ring
                                                                                    : MenuBarUsageStyle::ticks);
}

// Likewise, any stored background other than "dark" counts as translucent.
QString SettingsHost::menuBarBackgroundTitle() const
{
    return AppearanceRules::backgroundTitle(menuBarUsageBackground() == QLatin1String("dark")
                                                ? MenuBarUsageBackground::dark
                                                : MenuBarUsageBackground::translucent);
}

// Empty unless a choice is stored and connectHintShown agrees, given whether that choice's tool is
// in the connected set.
QString SettingsHost::menuBarHint() const
{
    const std::optional<MenuBarUsageChoice> choice = settingsHostChoice(menuBarUsage());
    if (!choice || !AppearanceRules::connectHintShown(choice, aiToolState(choice->tool).inConnectedSet))
        return {};
    return AppearanceRules::connectHintText(choice->tool);
}

// Connects the tool of the current menu-bar choice; does nothing when no choice is stored.
void SettingsHost::connectMenuBarTool()
{
    if (const std::optional<MenuBarUsageChoice> choice = settingsHostChoice(menuBarUsage()))
        connectAITool(choice->tool);
}

QVariantList SettingsHost::menuBarUsageOptions()
{
    return AppearanceRules::menuOptions();
}

// Each option pairs an enum's raw value with its title, in a fixed order: ticks then ring here,
// and translucent then dark for the backgrounds below.
QVariantList SettingsHost::menuBarStyleOptions()
{
    QVariantList options;
    for (MenuBarUsageStyle style : {MenuBarUsageStyle::ticks, MenuBarUsageStyle::ring})
        options << QVariantMap{{QStringLiteral("value"), MenuBarUsage::rawValue(style)},
                               {QStringLiteral("title"), AppearanceRules::styleTitle(style)}};
    return options;
}

QVariantList SettingsHost::menuBarBackgroundOptions()
{
    QVariantList options;
    for (MenuBarUsageBackground background : {MenuBarUsageBackground::translucent, MenuBarUsageBackground::dark})
        options << QVariantMap{{QStringLiteral("value"), MenuBarUsage::rawValue(background)},
                               {QStringLiteral("title"), AppearanceRules::backgroundTitle(background)}};
    return options;
}

// Toggles the first state whose service matches, then stops; an unknown service changes nothing.
void SettingsHost::toggleMessengerPage(const QString &service)
{
    for (const SettingsWebMessengerState &state : webMessengerStates())
        if (state.service == service) {
            if (state.pageShown)
                hideMessengerPage(service);
            else
                showMessengerPage(service);
            return;
        }
}

QVariantList SettingsHost::webMessengers() const
{
    QVariantList list;
    for (const SettingsWebMessengerState &state : webMessengerStates())
        list << settingsHostMessengerMap(state);
    return list;
}

// Fills only the fixed part of a messenger state: "whatsApp" gets the first set. Every other
// service string, unknown ones included, gets the second set with three bundle IDs. Status and
// page fields are not set here.
SettingsWebMessengerState SettingsHost::webMessengerService(const QString &service)
{
    SettingsWebMessengerState state;
    state.service = service;
    if (service == QLatin1String("whatsApp")) {
        state.name = QStringLiteral("WhatsApp");
        state.instructions = QCoreApplication::translate(
            "WebMessengerRows", "Su WhatsApp: Impostazioni › Dispositivi collegati › Collega un dispositivo.");
        state.bundleIDs = {QStringLiteral("net.whatsapp.WhatsApp")};
    } else {
        state.name = QStringLiteral("Telegram");
        state.instructions = QCoreApplication::translate(
            "WebMessengerRows", "Su Telegram: Impostazioni › Dispositivi › Collega dispositivo desktop.");
        state.bundleIDs = {QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("org.telegram.desktop"),
                           QStringLiteral("com.tdesktop.Telegram")};
    }
    return state;
}
