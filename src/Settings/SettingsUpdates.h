#pragma once

#include "Settings/UpdateTexts.h"
#include "Support/Date.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the updates group shows of the application's update checker and installer, and what its
// buttons ask of them. The application adapts its checker and installer to this; the group binds
// to it only and keeps no state of its own.
//
// Contract: main thread. status() is read at every change; an implementation calls
// statusChanged() after each change of what status() answers. The buttons' rules (what the
// install button does in each phase, no check while one runs) live here, so every
// implementation gets them.
class SettingsUpdates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the updates")

    // "idle", "checking", "upToDate", "failed" or "available".
    Q_PROPERTY(QString checkState READ checkStateName NOTIFY changed)
    // A release is offered (the checker's state is available with a known release).
    Q_PROPERTY(bool offered READ offered NOTIFY changed)
    // The offered release's version, "" when none.
    Q_PROPERTY(QString offeredVersion READ offeredVersion NOTIFY changed)
    // The offered release's highlights (its non-blank "novita" entries).
    Q_PROPERTY(QStringList highlights READ highlights NOTIFY changed)
    Q_PROPERTY(bool autoCheck READ autoCheck WRITE setAutoCheck NOTIFY changed)
    // "idle", "downloading", "verifying", "restarting" or "failed".
    Q_PROPERTY(QString installPhase READ installPhaseName NOTIFY changed)
    // While downloading: 0 … 1.
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(bool canUpdateInPlace READ canUpdateInPlace NOTIFY changed)
    Q_PROPERTY(QString installStatusText READ installStatusText NOTIFY changed)
    Q_PROPERTY(QString checkStatusText READ checkStatusText NOTIFY changed)
    // The group's footer, "" for none.
    Q_PROPERTY(QString moveHint READ moveHint NOTIFY changed)
    Q_PROPERTY(QString installButtonTitle READ installButtonTitle NOTIFY changed)
    Q_PROPERTY(bool installButtonEnabled READ installButtonEnabled NOTIFY changed)
    // The installed version's badge: its text ("" for none) and level ("warning" or "ok").
    Q_PROPERTY(QString installedBadge READ installedBadge NOTIFY changed)
    Q_PROPERTY(QString installedBadgeLevel READ installedBadgeLevel NOTIFY changed)
    // "Controlla ora" is pressable (no check is running).
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)

public:
    struct Status
    {
        UpdateTexts::CheckState check = UpdateTexts::CheckState::idle;
        // The checker's latest release while its state is available, else none.
        std::optional<QString> offeredVersion;
        QStringList highlights;
        std::optional<Date> lastCheck;
        bool autoCheck = true;
        bool isCurrent = false;
        UpdateTexts::Installer installer;
    };

    using QObject::QObject;

    virtual Status status() const = 0;

    // "Controlla ora": a manual check, unless one runs.
    Q_INVOKABLE void checkNow();
    // The install button: opens the download page when the build cannot be replaced where it
    // stands; after a failure puts the installer back to idle and installs again; when idle
    // installs the offered release; while working does nothing.
    Q_INVOKABLE void pressInstall();
    void setAutoCheck(bool on);

    QString checkStateName() const;
    bool offered() const { return status().offeredVersion.has_value(); }
    QString offeredVersion() const { return status().offeredVersion.value_or(QString()); }
    QStringList highlights() const { return status().highlights; }
    bool autoCheck() const { return status().autoCheck; }
    QString installPhaseName() const;
    double fraction() const { return status().installer.fraction; }
    bool canUpdateInPlace() const { return status().installer.canUpdateInPlace; }
    QString installStatusText() const;
    QString checkStatusText() const;
    QString moveHint() const;
    QString installButtonTitle() const;
    bool installButtonEnabled() const;
    QString installedBadge() const;
    QString installedBadgeLevel() const;
    bool canCheck() const { return status().check != UpdateTexts::CheckState::checking; }

Q_SIGNALS:
    void changed();

protected:
    void statusChanged() { Q_EMIT changed(); }
    // The requests, as the application's checker and installer take them.
    virtual void check() = 0;
    virtual void storeAutoCheck(bool on) = 0;
    virtual void openDownloadPage() = 0;
    // Installs the offered release; nothing when none is offered.
    virtual void installOffered() = 0;
    // A failed installer goes back to idle.
    virtual void resetInstaller() = 0;
    // "Now" for the relative date of the last check.
    virtual Date now() const;
};

// Stands in where the application installs no updates (renders, tests): shows `current`, which
// a test or render sets before calling publish(), and records each request in `requests`
// ("check", "autoCheck:on|off", "download", "install", "reset").
class StaticSettingsUpdates final : public SettingsUpdates
{
    Q_OBJECT
public:
    using SettingsUpdates::SettingsUpdates;

    Status status() const override { return current; }
    void publish() { statusChanged(); }

    Status current;
    QStringList requests;

protected:
    void check() override { requests << QStringLiteral("check"); }
    void storeAutoCheck(bool on) override;
    void openDownloadPage() override { requests << QStringLiteral("download"); }
    void installOffered() override { requests << QStringLiteral("install"); }
    void resetInstaller() override { requests << QStringLiteral("reset"); }
};
