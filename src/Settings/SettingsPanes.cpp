#include "Settings/SettingsPanes.h"

#include "Platform/AccessibilitySwitch.h"
#include "Platform/PrivacySettingsOpener.h"

#include "Settings/AppLanguage.h"
#include "Settings/FeedbackForm.h"
#include "Settings/FeedbackSubmitter.h"
#include "Settings/LaunchAtLogin.h"
#include "Settings/PermissionProbes.h"
#include "Settings/PrivacyPaneRules.h"
#include "Settings/TrayFolderSetting.h"
#include "Settings/SettingsUpdates.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"
#include "Tray/TrayDesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

// Declaration order matters: m_submitter is constructed before m_form, so the submitter exists
// when the form takes a reference to it, and it is destroyed after the form.
SettingsPanes::SettingsPanes(QObject *parent)
    : QObject(parent),
      m_submitter(std::make_unique<FeedbackSubmitter>()),
      m_form(std::make_unique<FeedbackForm>(*m_submitter)),
      m_noUpdates(std::make_unique<StaticSettingsUpdates>())
{
    // A lambda, so the endpoint is read from the current defaults each time the form calls it
    // rather than fixed here.
    m_form->endpoint = [] { return FeedbackSubmitter::endpoint(Defaults::shared()); };
    m_form->appVersion = PermissionProbes::appVersionString();
    m_language = int(AppLanguages::current(Defaults::shared()));
    // Frozen at construction; languageFooter compares every later choice against this launch
    // value.
    m_languageAtLaunch = m_language;
    const std::optional<QString> code = AppLanguages::code(AppLanguage(m_language));
    // When AppLanguages::code gives none, the system locale's language part is used: a locale
    // named "it_IT" yields "it".
    m_form->languageCode = code ? *code : QLocale().name().section(QLatin1Char('_'), 0, 0);
    setLaunchAtLogin(&LaunchAtLogin::shared());
    connect(&AccessibilitySwitch::shared(), &AccessibilitySwitch::changed, this, &SettingsPanes::refreshPrivacy);
    refreshPrivacy();
}

SettingsPanes::~SettingsPanes() = default;

SettingsPanes &SettingsPanes::shared()
{
    static auto *panes = new SettingsPanes(nullptr);
    return *panes;
}

SettingsPanes *SettingsPanes::create(QQmlEngine *, QJSEngine *)
{
    SettingsPanes *panes = &shared();
    QQmlEngine::setObjectOwnership(panes, QQmlEngine::CppOwnership);
    return panes;
}

void SettingsPanes::setLaunchAtLogin(LaunchAtLogin *login)
{
    // Drops every connection from the old login item to this object, so swapping items never
    // doubles loginChanged.
    if (m_login)
        disconnect(m_login, nullptr, this, nullptr);
    m_login = login;
    if (m_login) {
        connect(m_login, &LaunchAtLogin::isEnabledChanged, this, &SettingsPanes::loginChanged);
        connect(m_login, &LaunchAtLogin::needsApprovalChanged, this, &SettingsPanes::loginChanged);
        connect(m_login, &LaunchAtLogin::failedChanged, this, &SettingsPanes::loginChanged);
    }
    // Emitted unconditionally, even when the same item or null is installed, so the switch and
    // hint bindings re-read.
    Q_EMIT loginChanged();
}

void SettingsPanes::refreshPrivacy()
{
    QVariantList rows;
    // The rules receive this predicate to ask whether the opener knows a given page anchor.
    const auto opensPage = [](const QString &anchor) { return PrivacySettingsOpener::shared().hasPage(anchor); };
    for (const PrivacyPaneRules::Row &row : PrivacyPaneRules::rows(PermissionProbes::current(), opensPage))
        rows << QVariantMap{{QStringLiteral("symbol"), row.symbol},       {QStringLiteral("tint"), row.tint},
                            {QStringLiteral("title"), row.title},         {QStringLiteral("detail"), row.detail},
                            {QStringLiteral("state"), row.state},         {QStringLiteral("stateText"), row.stateText},
                            {QStringLiteral("hasButton"), row.hasButton}, {QStringLiteral("prominent"), row.prominent},
                            {QStringLiteral("action"), row.action}};
    // QVariantList equality compares the maps entry by entry, so an unchanged permission state
    // emits nothing.
    if (rows == m_privacyRows)
        return;
    m_privacyRows = rows;
    Q_EMIT privacyChanged();
}

void SettingsPanes::openPermission(const QString &action)
{
    if (action == QLatin1String("accessibility")) {
        // The user's click is the consent: switch the desktop's accessibility on from here
        // where it can be, else show the desktop's own page.
        AccessibilitySwitch &accessibility = AccessibilitySwitch::shared();
        // Short-circuit: when accessibility is already on, switchOn() is skipped and the page
        // opens; otherwise switchOn() runs and the page opens only if it returns false.
        if (accessibility.state() == AccessibilitySwitch::State::on || !accessibility.switchOn())
            openPrivacySettings(QStringLiteral("Privacy_Accessibility"));
        return;
    }
    if (action == QLatin1String("calendars")) {
        openPrivacySettings(QStringLiteral("Privacy_Calendars"));
        return;
    }
    // Other actions open only when they name a "Privacy_" anchor; anything else is ignored.
    if (action.startsWith(QLatin1String("Privacy_")))
        openPrivacySettings(action);
}

bool SettingsPanes::loginSwitchOn() const
{
    return m_login && m_login->switchOn();
}

QString SettingsPanes::loginHint() const
{
    return m_login ? m_login->hintText() : QString();
}

void SettingsPanes::setLoginEnabled(bool on)
{
    if (m_login)
        m_login->setEnabled(on);
}

void SettingsPanes::refreshLogin()
{
    if (m_login)
        m_login->refresh();
}

void SettingsPanes::openLoginItems()
{
    if (!m_login)
        return;
    // The folder is created first so it exists before the file manager is asked to open it; mkpath
    // also returns true if the folder already exists.
    QDir().mkpath(m_login->itemsFolder());
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_login->itemsFolder()));
}

void SettingsPanes::openUrl(const QUrl &url)
{
    // Only https URLs reach the desktop; http, file and any other scheme are ignored.
    if (url.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(url);
}

void SettingsPanes::setLanguage(int language)
{
    // Rejects indexes below 0 or past AppLanguage::spanish before the cast to AppLanguage.
    if (language < 0 || language > int(AppLanguage::spanish))
        return;
    // Applied even when the index equals the current one; only the signal is skipped for a repeat.
    AppLanguages::apply(AppLanguage(language), Defaults::shared());
    if (language == m_language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
}

QString SettingsPanes::languageTitle() const
{
    return AppLanguages::displayName(AppLanguage(m_language));
}

QString SettingsPanes::languageFooter() const
{
    return AppLanguages::footer(AppLanguage(m_language), AppLanguage(m_languageAtLaunch));
}

QVariantList SettingsPanes::languageOptions() const
{
    return AppLanguages::menuOptions();
}

QString SettingsPanes::appVersion() const
{
    return PermissionProbes::appVersionString();
}

SettingsUpdates *SettingsPanes::updates() const
{
    return m_updates ? m_updates.data() : m_noUpdates.get();
}

void SettingsPanes::setUpdates(SettingsUpdates *updates)
{
    if (updates == m_updates)
        return;
    m_updates = updates;
    Q_EMIT updatesChanged();
}

QString SettingsPanes::trayFolderLabel() const
{
    return TrayFolderSetting::label(TrayFolderSetting::stored(Defaults::shared()));
}

QVariantList SettingsPanes::trayFolderEntries() const
{
    return TrayFolderSetting::menuEntries(TrayFolderSetting::downloadsFolder());
}

void SettingsPanes::pickTrayFolder(const QString &value)
{
    if (value == QLatin1String("-"))
        return;
    if (value == QLatin1String("choose")) {
        // Created lazily on the first "choose" unless a test already installed one through
        // setFolderChooser.
        if (!m_chooser)
            m_chooser = FolderChooser::create();
        TrayFolderSetting::choose(Defaults::shared(), *m_chooser, TrayFolderSetting::downloadsFolder());
        return;
    }
    // Every other value is stored as given, without checking it against the menu entries.
    TrayFolderSetting::store(Defaults::shared(), value);
}

void SettingsPanes::setFolderChooser(std::unique_ptr<FolderChooser> chooser)
{
    m_chooser = std::move(chooser);
}
