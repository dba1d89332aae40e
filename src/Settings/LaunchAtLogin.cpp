/*
 * Keeps the login-item state in step with a LoginItemService and exposes it as three properties.
 * Every change goes through the service, then refresh rereads its status and signals only the
 * fields that differ. A defaults flag records that the choice was ever made, so configureOnce
 * registers only while that flag is unset.
 */
#include "Settings/LaunchAtLogin.h"

#include "Settings/LoginItemService.h"
#include "Support/Defaults.h"

#include <QCoreApplication>

namespace {
// When set by setShared, shared() returns it instead of the process-wide static.
LaunchAtLogin *s_launchAtLoginOverride = nullptr;
} // namespace

LaunchAtLogin::LaunchAtLogin(std::unique_ptr<LoginItemService> service, Defaults *defaults, QObject *parent)
    : QObject(parent), m_service(service ? std::move(service) : std::make_unique<XdgAutostartEntry>()),
      m_defaults(defaults)
{
    // Reads the service at once, so the properties are right before any change.
    refresh();
}

LaunchAtLogin::~LaunchAtLogin() = default;

LaunchAtLogin &LaunchAtLogin::shared()
{
    if (s_launchAtLoginOverride)
        return *s_launchAtLoginOverride;
    static LaunchAtLogin instance;
    return instance;
}

void LaunchAtLogin::setShared(LaunchAtLogin *instance)
{
    s_launchAtLoginOverride = instance;
}

Defaults &LaunchAtLogin::defaults() const
{
    return m_defaults ? *m_defaults : Defaults::shared();
}

void LaunchAtLogin::refresh()
{
    const LoginItemService::Status status = m_service->status();
    const bool enabled = status == LoginItemService::Status::enabled;
    const bool approval = status == LoginItemService::Status::requiresApproval;
    if (enabled != m_isEnabled) {
        m_isEnabled = enabled;
        Q_EMIT isEnabledChanged();
    }
    if (approval != m_needsApproval) {
        m_needsApproval = approval;
        Q_EMIT needsApprovalChanged();
    }
}

void LaunchAtLogin::setEnabled(bool on)
{
    // Marked configured before the attempt, so a failed first registration is not retried by
    // configureOnce.
    defaults().set(configuredKey, true);
    const bool done = on ? m_service->registerItem() : m_service->unregisterItem();
    // failed reflects only the latest attempt; a success clears an earlier failure.
    setFailed(!done);
    refresh();
}

void LaunchAtLogin::configureOnce()
{
    // A missing key reads as false, so a fresh store registers.
    if (!defaults().boolSwitch(configuredKey, false)) {
        setEnabled(true);
        return;
    }
    refresh();
}

void LaunchAtLogin::setFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

QString LaunchAtLogin::hintText() const
{
    // Pending approval takes precedence over a failure.
    if (m_needsApproval)
        return QCoreApplication::translate("StartupSettings",
                                           "Da approvare nelle impostazioni di avvio del sistema.");
    if (m_failed)
        return QCoreApplication::translate("StartupSettings",
                                           "Non riesco ad aggiungerla alle applicazioni di avvio.");
    return {};
}

QString LaunchAtLogin::itemsFolder() const
{
    return m_service->itemsFolder();
}
