#pragma once

#include "Settings/SettingsUpdates.h"

class Scheduler;
class SettingsNavigation;
class UpdateChecker;
class UpdateInstaller;

// The updates group over the application's checker and installer: what they report, as the
// group shows it, and the group's requests handed to them. A release is offered while the
// checker's state is available and it knows the release it read.
//
// Contract: main thread; the checker and installer are not owned and outlive this object. Every
// change either of them signals is passed on as one change. A null scheduler: the shared one.
class ShellSettingsUpdates final : public SettingsUpdates
{
    Q_OBJECT
public:
    ShellSettingsUpdates(UpdateChecker &checker, UpdateInstaller &installer, Scheduler *scheduler = nullptr,
                         QObject *parent = nullptr);

    Status status() const override;
    // The sidebar's update badge follows the checker's `hasUpdate` from now on.
    void showBadgeOn(SettingsNavigation &navigation);

protected:
    void check() override;
    void storeAutoCheck(bool on) override;
    void openDownloadPage() override;
    void installOffered() override;
    void resetInstaller() override;
    Date now() const override;

private:
    UpdateChecker &m_checker;
    UpdateInstaller &m_installer;
    Scheduler *m_scheduler;
};
