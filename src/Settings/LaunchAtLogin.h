#pragma once

#include "Settings/LoginItemService.h"

#include <QObject>
#include <QString>
#include <memory>

class Defaults;

// The application as a login item: registered once, automatically, on the first start after the
// onboarding; after that only the user changes it (the settings' startup switch). The state the
// settings show comes from the system's record.
//
// Contract: main thread. Fields are read from the record at creation and after every change;
// each property signals only on a real change. "launchAtLoginConfigured" survives a settings
// reset.
class LaunchAtLogin : public QObject
{
    Q_OBJECT
    // The login item is enabled.
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)
    // Registered, but waiting for the user's approval (never on Linux desktops).
    Q_PROPERTY(bool needsApproval READ needsApproval NOTIFY needsApprovalChanged)
    // The last register or unregister attempt failed.
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static inline const QString configuredKey = QStringLiteral("launchAtLoginConfigured");

    // Null service: the XDG autostart entry; null defaults: the shared store.
    explicit LaunchAtLogin(std::unique_ptr<LoginItemService> service = nullptr, Defaults *defaults = nullptr,
                           QObject *parent = nullptr);
    ~LaunchAtLogin() override;

    static LaunchAtLogin &shared();
    // Tests install their own; nullptr restores the process's.
    static void setShared(LaunchAtLogin *instance);

    Q_INVOKABLE void refresh();
    // Records the choice as configured, registers or unregisters, then refreshes.
    Q_INVOKABLE void setEnabled(bool on);
    // The first time: registers; afterwards only refreshes.
    void configureOnce();

    bool isEnabled() const { return m_isEnabled; }
    bool needsApproval() const { return m_needsApproval; }
    bool failed() const { return m_failed; }

    // The switch shows on while registered or waiting for approval.
    bool switchOn() const { return m_isEnabled || m_needsApproval; }
    // The hint under the switch: approval pending, else the refusal, else "".
    QString hintText() const;
    // Where the user manages login items ("Apri…"): the autostart folder.
    QString itemsFolder() const;

Q_SIGNALS:
    void isEnabledChanged();
    void needsApprovalChanged();
    void failedChanged();

private:
    Defaults &defaults() const;
    void setFailed(bool failed);

    std::unique_ptr<LoginItemService> m_service;
    Defaults *m_defaults;
    bool m_isEnabled = false;
    bool m_needsApproval = false;
    bool m_failed = false;
};
