#pragma once

#include "Settings/SettingsUpdates.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class FeedbackForm;
class FolderChooser;
class FeedbackSubmitter;
class LaunchAtLogin;
class QQmlEngine;
class QJSEngine;

// What the feedback, privacy, startup, language and updates panes read that no settings host
// carries: the feedback form, the privacy rows of the current permissions, the login item and
// the interface language. One per process; the login item is the process's shared one unless a
// test installs another, and the application installs the form's hooks (closing the window,
// posting the card) once they exist.
class SettingsPanes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(FeedbackForm *feedback READ feedback CONSTANT)
    // The five permission rows as maps (see PrivacyPaneRules::Row).
    Q_PROPERTY(QVariantList privacyRows READ privacyRows NOTIFY privacyChanged)
    Q_PROPERTY(bool loginSwitchOn READ loginSwitchOn NOTIFY loginChanged)
    Q_PROPERTY(QString loginHint READ loginHint NOTIFY loginChanged)
    // The language chosen for the next launch (an AppLanguage index), its name and the footer.
    Q_PROPERTY(int language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString languageTitle READ languageTitle NOTIFY languageChanged)
    Q_PROPERTY(QString languageFooter READ languageFooter NOTIFY languageChanged)
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    // The application's update checker and installer as the updates group shows them; never null.
    Q_PROPERTY(SettingsUpdates *updates READ updates NOTIFY updatesChanged)

public:
    // Not default-constructible, so every QML engine takes the process's instance through create()
    // (Qt builds a default-constructible singleton itself, once per engine).
    explicit SettingsPanes(QObject *parent);
    ~SettingsPanes() override;
    static SettingsPanes &shared();
    static SettingsPanes *create(QQmlEngine *, QJSEngine *);

    void setLaunchAtLogin(LaunchAtLogin *login);
    // The application's updates (not owned); null puts back the stand-in that shows no check.
    void setUpdates(SettingsUpdates *updates);

    Q_INVOKABLE void refreshPrivacy();
    Q_INVOKABLE void openPermission(const QString &action);
    Q_INVOKABLE void setLoginEnabled(bool on);
    Q_INVOKABLE void refreshLogin();
    Q_INVOKABLE void openLoginItems();
    Q_INVOKABLE void openUrl(const QUrl &url);

    // The tray's output folder ("trayDownloadFolder"): the menu's title and entries, read at each
    // call (bind them to SettingsKit.revision), and what picking an entry does ("choose" runs the
    // folder chooser, "-" nothing, any other value is stored).
    Q_INVOKABLE QString trayFolderLabel() const;
    Q_INVOKABLE QVariantList trayFolderEntries() const;
    Q_INVOKABLE void pickTrayFolder(const QString &value);
    // Tests install a recording chooser; by default the desktop's folder dialog.
    void setFolderChooser(std::unique_ptr<FolderChooser> chooser);

    FeedbackForm *feedback() const { return m_form.get(); }
    QVariantList privacyRows() const { return m_privacyRows; }
    bool loginSwitchOn() const;
    QString loginHint() const;
    int language() const { return m_language; }
    void setLanguage(int language);
    QString languageTitle() const;
    QString languageFooter() const;
    QVariantList languageOptions() const;
    QString appVersion() const;
    SettingsUpdates *updates() const;

Q_SIGNALS:
    void privacyChanged();
    void loginChanged();
    void languageChanged();
    void updatesChanged();

private:
    std::unique_ptr<FeedbackSubmitter> m_submitter;
    std::unique_ptr<FeedbackForm> m_form;
    LaunchAtLogin *m_login = nullptr;
    std::unique_ptr<FolderChooser> m_chooser;
    std::unique_ptr<SettingsUpdates> m_noUpdates;
    QPointer<SettingsUpdates> m_updates;
    QVariantList m_privacyRows;
    int m_language = 0;
    int m_languageAtLaunch = 0;
};
