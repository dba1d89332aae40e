#include "App/ShellSettingsUpdates.h"

#include "App/UpdateChecker.h"
#include "App/UpdateInstaller.h"
#include "Settings/SettingsNavigation.h"
#include "Support/Scheduler.h"

namespace {

UpdateTexts::CheckState shellCheckState(UpdateChecking::State state)
{
    switch (state) {
    case UpdateChecking::State::idle:
        break;
    case UpdateChecking::State::checking:
        return UpdateTexts::CheckState::checking;
    case UpdateChecking::State::upToDate:
        return UpdateTexts::CheckState::upToDate;
    case UpdateChecking::State::failed:
        return UpdateTexts::CheckState::failed;
    case UpdateChecking::State::available:
        return UpdateTexts::CheckState::available;
    }
    return UpdateTexts::CheckState::idle;
}

UpdateTexts::InstallPhase shellInstallPhase(UpdateInstaller::Phase phase)
{
    switch (phase) {
    case UpdateInstaller::Phase::idle:
        break;
    case UpdateInstaller::Phase::downloading:
        return UpdateTexts::InstallPhase::downloading;
    case UpdateInstaller::Phase::verifying:
        return UpdateTexts::InstallPhase::verifying;
    case UpdateInstaller::Phase::restarting:
        return UpdateTexts::InstallPhase::restarting;
    case UpdateInstaller::Phase::failed:
        return UpdateTexts::InstallPhase::failed;
    }
    return UpdateTexts::InstallPhase::idle;
}

} // namespace

ShellSettingsUpdates::ShellSettingsUpdates(UpdateChecker &checker, UpdateInstaller &installer, Scheduler *scheduler,
                                           QObject *parent)
    : SettingsUpdates(parent), m_checker(checker), m_installer(installer), m_scheduler(scheduler)
{
    connect(&m_checker, &UpdateChecking::stateChanged, this, &ShellSettingsUpdates::statusChanged);
    connect(&m_checker, &UpdateChecker::knownChanged, this, &ShellSettingsUpdates::statusChanged);
    connect(&m_checker, &UpdateChecker::autoCheckChanged, this, &ShellSettingsUpdates::statusChanged);
    connect(&m_installer, &UpdateInstaller::phaseChanged, this, &ShellSettingsUpdates::statusChanged);
}

SettingsUpdates::Status ShellSettingsUpdates::status() const
{
    Status status;
    status.check = shellCheckState(m_checker.state());
    if (m_checker.state() == UpdateChecking::State::available && m_checker.latest()) {
        status.offeredVersion = m_checker.latest()->version;
        status.highlights = m_checker.latest()->highlights();
    }
    status.lastCheck = m_checker.lastCheck();
    status.autoCheck = m_checker.autoCheck();
    status.isCurrent = m_checker.isCurrent();
    status.installer.phase = shellInstallPhase(m_installer.phase());
    status.installer.fraction = m_installer.fraction();
    status.installer.message = m_installer.message();
    status.installer.canUpdateInPlace = m_installer.canUpdateInPlace();
    status.installer.packageManaged = m_installer.packageManaged();
    return status;
}

void ShellSettingsUpdates::showBadgeOn(SettingsNavigation &navigation)
{
    SettingsNavigation *target = &navigation;
    const auto follow = [this, target] { target->setUpdateAvailable(m_checker.hasUpdate()); };
    // Tied to both ends: the connection goes with whichever goes first.
    connect(this, &SettingsUpdates::changed, target, follow);
    follow();
}

void ShellSettingsUpdates::check()
{
    m_checker.check(true, {});
}

void ShellSettingsUpdates::storeAutoCheck(bool on)
{
    m_checker.setAutoCheck(on);
}

void ShellSettingsUpdates::openDownloadPage()
{
    m_checker.openDownloadPage();
}

void ShellSettingsUpdates::installOffered()
{
    if (m_checker.state() != UpdateChecking::State::available || !m_checker.latest())
        return;
    // A copy: the checker may replace its release while the install runs.
    const UpdateRelease release = *m_checker.latest();
    m_installer.install(release);
}

void ShellSettingsUpdates::resetInstaller()
{
    m_installer.clearFailure();
}

Date ShellSettingsUpdates::now() const
{
    return (m_scheduler ? *m_scheduler : Scheduler::shared()).now();
}
