/*
 * Holds the onboarding panel's state (phase, step, notch, guide, awaited permission and permission
 * snapshot) and derives from it what the views read, such as the footer label, the granted count
 * and the panel sizes. Each setter ignores an equal value and otherwise emits its own signal;
 * setPhase and setStep also record the scheduler's uptime so views can animate from that moment.
 * Views never change the controller directly: footer moves go through goTo, back and
 * continueFromStep, and everything else through send(), which checks the action and forwards it to
 * onAction. reset() returns the panel to hidden on the welcome step.
 */
#include "Onboarding/OnboardingModel.h"

#include "Support/Scheduler.h"

#include <QCoreApplication>

namespace {

// With the default 190 × 32 notch the open outline is 720 × 508 and the compact one is 452 × 118,
// because only the height follows the notch.
constexpr double kOpenWidth = 720;
constexpr double kOpenExtraHeight = 476;
constexpr double kCompactWidth = 452;
constexpr double kCompactExtraHeight = 86;

} // namespace

const QList<OnboardingModel::Permission> &OnboardingModel::allPermissions()
{
    // The order matches the Permission enum, so index i of granted() and asked() is the permission
    // whose value is i.
    static const QList<Permission> all = {fullDiskAccess, accessibility, bluetooth};
    return all;
}

const QList<OnboardingModel::Step> &OnboardingModel::allSteps()
{
    static const QList<Step> all = {welcome, features, integrations, permissions, done};
    return all;
}

OnboardingModel::OnboardingModel(QObject *parent) : QObject(parent)
{
    // The continue label and its prominence depend on both the step and the permissions, so either
    // change re-notifies the footer.
    connect(this, &OnboardingModel::stepChanged, this, &OnboardingModel::footerChanged);
    connect(this, &OnboardingModel::permissionsChanged, this, &OnboardingModel::footerChanged);
}

QUrl OnboardingModel::applicationUrl()
{
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
}

double OnboardingModel::uptime() const
{
    // An injected scheduler (tests) takes precedence; otherwise the shared one stamps the changes.
    return (m_scheduler ? *m_scheduler : Scheduler::shared()).uptime();
}

void OnboardingModel::goTo(int step)
{
    // Values outside welcome to done are dropped by setStepValue.
    setStepValue(step);
}

void OnboardingModel::back()
{
    // Moves back one step, relying on Step values being consecutive; only welcome is guarded here,
    // since canGoBack is what hides the button on done.
    if (m_step != welcome)
        setStep(Step(m_step - 1));
}

void OnboardingModel::continueFromStep()
{
    // The last step has no successor, so it finishes through onAction instead of advancing past
    // done.
    if (m_step == done)
        send(finish);
    else
        setStep(Step(m_step + 1));
}

QString OnboardingModel::continueLabel() const
{
    switch (m_step) {
    case welcome:
        return QCoreApplication::translate("Onboarding", "Inizia");
    case permissions:
        // On the permissions step the label stays on the deferring text until every asked
        // permission is granted.
        return allGranted() ? QCoreApplication::translate("Onboarding", "Continua") : QCoreApplication::translate("Onboarding", "Più tardi");
    case done:
        return QCoreApplication::translate("Onboarding", "Inizia a usarlo");
    default:
        return QCoreApplication::translate("Onboarding", "Continua");
    }
}

bool OnboardingModel::continueProminent() const
{
    // False only on the permissions step while an asked permission is still missing.
    return m_step != permissions || allGranted();
}

QString OnboardingModel::title(int permission)
{
    switch (permission) {
    case fullDiskAccess:
        return QCoreApplication::translate("Onboarding", "Accesso completo al disco");
    case accessibility:
        return QCoreApplication::translate("Onboarding", "Accessibilità");
    case bluetooth:
        return QStringLiteral("Bluetooth");
    }
    // Any value outside the enum yields an empty string; the same holds for subtitle and
    // guideText.
    return {};
}

QString OnboardingModel::subtitle(int permission)
{
    switch (permission) {
    case fullDiskAccess:
        return QCoreApplication::translate("Onboarding", "Per leggere le notifiche delle app.");
    case accessibility:
        return QCoreApplication::translate("Onboarding", "Per volume, luminosità e risposte rapide.");
    case bluetooth:
        return QCoreApplication::translate("Onboarding", "Per i dispositivi e la loro batteria.");
    }
    return {};
}

// The notification road here is a notification server in the session, and Bluetooth is
// switched on in the desktop's settings: the guide says so instead of "drag the icon".
QString OnboardingModel::guideText(int permission)
{
    switch (permission) {
    case fullDiskAccess:
        return QCoreApplication::translate("Onboarding", "Su Linux basta un servizio di notifiche attivo nella sessione.");
    case accessibility:
        return QCoreApplication::translate("Onboarding", "Trascina l'icona nell'elenco e attiva l'interruttore.");
    case bluetooth:
        return QCoreApplication::translate("Onboarding", "Accendi il Bluetooth nelle impostazioni.");
    }
    return {};
}

bool OnboardingModel::takesDrag(int permission) const
{
    // Only Accessibility offers the icon, and only where this system asks for it.
    return permission == accessibility && isAsked(m_permissions, accessibility);
}

// Only 1 and 2 have their own text; any other count, including 0, falls through to the
// three-permission line.
QString OnboardingModel::permissionsIntro(int asked)
{
    switch (asked) {
    case 1:
        return QCoreApplication::translate("Onboarding", "Un permesso e Quillanthor è al completo. Nessun account, nessun server.");
    case 2:
        return QCoreApplication::translate("Onboarding", "Due permessi e Quillanthor è al completo. Nessun account, nessun server.");
    default:
        break;
    }
    return QCoreApplication::translate("Onboarding", "Tre permessi e Quillanthor è al completo. Nessun account, nessun server.");
}

QSizeF OnboardingModel::panelSize(int phase) const
{
    switch (phase) {
    // Hidden, and any value outside the enum, use the notch itself as the outline.
    case open:
        return {kOpenWidth, m_notch.height() + kOpenExtraHeight};
    case compact:
        return {kCompactWidth, m_notch.height() + kCompactExtraHeight};
    default:
        return m_notch;
    }
}

void OnboardingModel::send(int action, int permission)
{
    // Drops the call without a handler or with an unknown action. For example, send(grant, 2)
    // delivers {grant, bluetooth}, send(grant, 5) delivers nothing, and send(finish, 7) delivers
    // {finish, fullDiskAccess} because non-grant kinds ignore the permission.
    if (!onAction || action < grant || action > close)
        return;
    Action sent;
    sent.kind = ActionKind(action);
    if (sent.kind == grant) {
        if (permission < fullDiskAccess || permission > bluetooth)
            return;
        sent.permission = Permission(permission);
    }
    onAction(sent);
}

void OnboardingModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    // The previous phase and the time stamp are set before the new phase so that listeners of
    // phaseChanged read all three consistently.
    m_previousPhase = m_phase;
    m_phaseSince = uptime();
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void OnboardingModel::setStep(Step step)
{
    if (m_step == step)
        return;
    // The stamp is set before the emit, so a view that starts its slide on stepChanged reads the
    // new time.
    m_stepSince = uptime();
    m_step = step;
    Q_EMIT stepChanged();
}

void OnboardingModel::setStepValue(int step)
{
    // Out-of-range writes from QML are silently ignored.
    if (step >= welcome && step <= done)
        setStep(Step(step));
}

void OnboardingModel::setGuide(std::optional<Permission> guide)
{
    // Two empty optionals compare equal, so clearing an already empty guide does not notify.
    if (m_guide == guide)
        return;
    m_guide = guide;
    Q_EMIT guideChanged();
}

void OnboardingModel::setWaiting(std::optional<Permission> waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingChanged();
}

void OnboardingModel::setPermissions(const PermissionSnapshot &snapshot)
{
    // An identical snapshot emits nothing, so the footer and counts are not re-evaluated.
    if (m_permissions == snapshot)
        return;
    m_permissions = snapshot;
    Q_EMIT permissionsChanged();
}

bool OnboardingModel::isGranted(const PermissionSnapshot &snapshot, Permission permission)
{
    switch (permission) {
    case fullDiskAccess:
        return snapshot.fullDiskAccess;
    case accessibility:
        return snapshot.accessibility;
    case bluetooth:
        // Bluetooth counts as granted only in the allowedAlways state; every other state reads as
        // not granted.
        return snapshot.bluetooth == PermissionSnapshot::allowedAlways;
    }
    return false;
}

bool OnboardingModel::isAsked(const PermissionSnapshot &snapshot, Permission permission)
{
    switch (permission) {
    case fullDiskAccess:
        return snapshot.fullDiskAccessAsked;
    case accessibility:
        return snapshot.accessibilityAsked;
    case bluetooth:
        return snapshot.bluetoothAsked;
    }
    return false;
}

QList<bool> OnboardingModel::granted() const
{
    QList<bool> list;
    for (Permission permission : allPermissions())
        list << isGranted(m_permissions, permission);
    return list;
}

QList<bool> OnboardingModel::asked() const
{
    QList<bool> list;
    for (Permission permission : allPermissions())
        list << isAsked(m_permissions, permission);
    return list;
}

bool OnboardingModel::allGranted() const
{
    // grantedCount only counts asked permissions, so equality means every asked one is granted.
    // With nothing asked it is 0 == 0 and reads true, while a granted but unasked permission is
    // ignored.
    return grantedCount() == askedCount();
}

int OnboardingModel::grantedCount() const
{
    int count = 0;
    for (Permission permission : allPermissions())
        if (isAsked(m_permissions, permission) && isGranted(m_permissions, permission))
            ++count;
    return count;
}

int OnboardingModel::askedCount() const
{
    int count = 0;
    for (Permission permission : allPermissions())
        count += isAsked(m_permissions, permission) ? 1 : 0;
    return count;
}

QString OnboardingModel::countText() const
{
    // With two of three asked permissions granted this yields "2 di 3".
    return QCoreApplication::translate("Onboarding", "%1 di %2").arg(grantedCount()).arg(askedCount());
}

void OnboardingModel::reset(QSizeF notch)
{
    // The notch is updated first so that openSize and compactSize are current when the phase
    // change is heard. The permission snapshot and the demo data are left untouched.
    if (m_notch != notch) {
        m_notch = notch;
        Q_EMIT notchChanged();
    }
    setPhase(hidden);
    setStep(welcome);
    setGuide(std::nullopt);
    setWaiting(std::nullopt);
}
