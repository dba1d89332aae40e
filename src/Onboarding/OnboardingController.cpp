/*
 * Drives the onboarding panel through its lifecycle. show creates the panel and opens it after a
 * short delay, and a repeating poll compares permission snapshots. grant opens the settings and
 * shrinks the panel to the compact guide, and cancelGuide enlarges it again. finish and dismiss
 * fade the panel out, and applicationWillTerminate may schedule a relaunch. Every external effect
 * goes through Services, falling back to shared objects or built-in defaults where a member is
 * unset. m_panelGeneration lets delayed blocks scheduled for an earlier panel return without
 * acting.
 */
#include "Onboarding/OnboardingController.h"

#include "Onboarding/OnboardingPanelHost.h"
#include "Settings/PermissionProbes.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcOnboardingController, "quillanthor.onboarding", QtInfoMsg)

namespace {

constexpr double kPanelExtraWidth = 124; // the shoulders and the shadow's room
constexpr double kPanelExtraHeight = 48;
const QString kShell = QStringLiteral("/bin/sh");
// The executable arrives as $0 only, so no path text is ever read as shell code.
const QString kRelaunchScript = QStringLiteral("sleep 1.2; exec \"$0\"");

} // namespace

OnboardingController::OnboardingController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // The model gets the same scheduler pointer, null included.
    m_model.setScheduler(m_services.scheduler);
}

OnboardingController::~OnboardingController()
{
    // Stops the poll timer so the scheduler keeps no repeating callback for this controller.
    stopPoll();
}

Scheduler &OnboardingController::scheduler() const
{
    return m_services.scheduler ? *m_services.scheduler : Scheduler::shared();
}

Defaults &OnboardingController::defaults() const
{
    return m_services.defaults ? *m_services.defaults : Defaults::shared();
}

bool OnboardingController::hasPanel() const
{
    // A panel host can exist without a shown panel; both are required.
    return m_services.panel && m_services.panel->exists();
}

bool OnboardingController::hapticsOn() const
{
    // Haptics count as on when the key was never stored.
    return defaults().boolSwitch(QStringLiteral("hapticFeedback"), true);
}

void OnboardingController::tap(HapticFeedback::Pattern pattern)
{
    if (m_services.haptics && hapticsOn())
        m_services.haptics->perform(pattern);
}

PermissionSnapshot OnboardingController::readPermissions() const
{
    return m_services.readPermissions ? m_services.readPermissions() : PermissionProbes::current(defaults());
}

QRectF OnboardingController::panelFrame(OnboardingModel::Phase phase, const OnboardingScreen &screen) const
{
    // Any phase but compact, hidden included, is sized as open. Example: a 600 × 400 body gives a
    // 724 × 448 frame, centred on the screen with its top on the screen's top.
    const QSizeF body =
        m_model.panelSize(phase == OnboardingModel::compact ? OnboardingModel::compact : OnboardingModel::open);
    const double width = body.width() + kPanelExtraWidth;
    const double height = body.height() + kPanelExtraHeight;
    return QRectF(screen.frame.center().x() - width / 2, screen.frame.top(), width, height);
}

void OnboardingController::show(std::function<void()> postWelcome)
{
    m_postWelcome = std::move(postWelcome);
    // m_postWelcome is already replaced when this returns, so a repeat call while shown still
    // swaps the callback.
    if (hasPanel() || !m_services.panel)
        return;
    m_screen = m_services.locateScreen ? m_services.locateScreen() : std::nullopt;
    if (!m_screen) {
        qCInfo(lcOnboardingController) << "no screen: the onboarding is not shown";
        return;
    }
    m_model.reset(m_screen->notch);
    // Only a stored true resumes; any other stored value reads false and is left as it is.
    if (defaults().boolSwitch(resumeKey, false)) {
        defaults().remove(resumeKey);
        m_model.setStep(OnboardingModel::permissions);
    }
    // The quit observer is connected only once across repeated shows.
    if (!m_observerInstalled && QCoreApplication::instance()) {
        m_observerInstalled = true;
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &OnboardingController::applicationWillTerminate);
    }
    m_model.setPermissions(readPermissions());
    m_model.setDemo(m_services.buildDemo ? m_services.buildDemo() : std::optional(OnboardingDemo::build()));
    QPointer<OnboardingController> self(this);
    // The QPointer check means an action arriving after the controller is destroyed does nothing.
    m_model.onAction = [self](const OnboardingAction &action) {
        if (self)
            self->handle(action);
    };
    // A failed create leaves the generation, the poll and the opening untouched.
    if (!m_services.panel->create(m_model, panelFrame(OnboardingModel::open, *m_screen)))
        return;
    // Bumped before any delayed block is scheduled, so blocks from an earlier panel see a
    // mismatch.
    ++m_panelGeneration;
    startPoll();
    scheduler().after(openDelay, this, [this] {
        m_model.setPhase(OnboardingModel::open);
        tap(HapticFeedback::Pattern::alignment);
    });
}

void OnboardingController::handle(const OnboardingAction &action)
{
    switch (action.kind) {
    case OnboardingModel::grant:
        grant(action.permission);
        break;
    case OnboardingModel::cancelGuide:
        cancelGuide();
        break;
    case OnboardingModel::finish:
        finish();
        break;
    case OnboardingModel::close:
        // Closing after the onboarding was completed once counts as a finish and fades with
        // completion again.
        if (defaults().boolSwitch(completedKey, false))
            finish();
        else
            dismiss();
        break;
    }
}

void OnboardingController::startPoll()
{
    // Stopping first means repeated starts never leave two timers running.
    stopPoll();
    m_pollTimer = scheduler().every(pollInterval, this, [this] { poll(); });
}

void OnboardingController::stopPoll()
{
    if (m_pollTimer)
        scheduler().cancel(m_pollTimer);
    m_pollTimer = 0;
}

void OnboardingController::poll()
{
    const PermissionSnapshot fresh = readPermissions();
    // Any Bluetooth answer, denial included, ends the wait, even when the snapshot otherwise
    // matches the old one.
    if (m_model.waiting() == OnboardingModel::bluetooth && fresh.bluetooth != PermissionSnapshot::notDetermined)
        m_model.setWaiting(std::nullopt);
    const PermissionSnapshot old = m_model.permissionSnapshot();
    if (fresh == old)
        return;
    m_model.setPermissions(fresh);

    // Only transitions to granted count. A revocation updates the model but gives no tap and no
    // new relaunch window.
    QList<OnboardingPermission> newlyGranted;
    for (OnboardingPermission permission : OnboardingModel::allPermissions())
        if (OnboardingModel::isGranted(fresh, permission) && !OnboardingModel::isGranted(old, permission))
            newlyGranted << permission;
    if (newlyGranted.isEmpty())
        return;
    tap(HapticFeedback::Pattern::alignment);
    m_relaunchUntil = scheduler().uptime() + relaunchWindow;
    // Granting the permission being guided returns the panel from compact to open.
    if (m_model.guide() && newlyGranted.contains(*m_model.guide()))
        cancelGuide();
    if (m_model.allGranted())
        scheduler().after(doneDelay, this, [this] {
            // Moves to done 1.4 s later only if the user is still on the permissions step with the
            // panel open.
            if (m_model.step() == OnboardingModel::permissions && m_model.phase() == OnboardingModel::open)
                m_model.setStep(OnboardingModel::done);
        });
}

void OnboardingController::grant(OnboardingPermission permission)
{
    switch (permission) {
    case OnboardingModel::fullDiskAccess:
        if (m_services.openPrivacySettings)
            m_services.openPrivacySettings(QStringLiteral("Privacy_AllFiles"));
        waitForSystemSettings(permission);
        break;
    case OnboardingModel::accessibility:
        // Accessibility also records that it was prompted before the settings open.
        defaults().set(QStringLiteral("accessibilityPrompted"), true);
        if (m_services.openPrivacySettings)
            m_services.openPrivacySettings(QStringLiteral("Privacy_Accessibility"));
        waitForSystemSettings(permission);
        break;
    case OnboardingModel::bluetooth:
        // While Bluetooth is undetermined, the system prompt is asked and the model waits, with no
        // guide, shrink or relaunch window.
        if (m_model.permissionSnapshot().bluetooth == PermissionSnapshot::notDetermined) {
            m_model.setWaiting(OnboardingModel::bluetooth);
            if (m_services.requestBluetoothPrompt)
                m_services.requestBluetoothPrompt();
            return;
        }
        if (m_services.openPrivacySettings)
            m_services.openPrivacySettings(QStringLiteral("Privacy_Bluetooth"));
        waitForSystemSettings(permission);
        break;
    }
}

void OnboardingController::waitForSystemSettings(OnboardingPermission permission)
{
    // Opening the settings starts the same 180 s relaunch window as a new grant.
    m_relaunchUntil = scheduler().uptime() + relaunchWindow;
    m_model.setGuide(permission);
    m_model.setPhase(OnboardingModel::compact);
    scheduler().after(shrinkDelay, this, [this] {
        // The frame shrinks 0.6 s after the phase switch, and only if the panel is still compact,
        // so a quick cancel leaves the frame alone.
        if (m_model.phase() == OnboardingModel::compact && hasPanel() && m_screen)
            m_services.panel->setFrame(panelFrame(OnboardingModel::compact, *m_screen));
    });
}

void OnboardingController::cancelGuide()
{
    if (!hasPanel() || !m_screen || m_model.phase() != OnboardingModel::compact)
        return;
    // The frame enlarges at once, and the model returns to open 0.05 s later, after rechecking
    // generation and phase.
    m_services.panel->setFrame(panelFrame(OnboardingModel::open, *m_screen));
    m_services.panel->orderFrontAndKey();
    const quint64 generation = m_panelGeneration;
    scheduler().after(enlargeDelay, this, [this, generation] {
        if (generation != m_panelGeneration || !hasPanel() || m_model.phase() != OnboardingModel::compact)
            return;
        m_model.setGuide(std::nullopt);
        m_model.setPhase(OnboardingModel::open);
    });
}

void OnboardingController::finish()
{
    if (!hasPanel())
        return;
    // Completion is stored only on finish, never on dismiss.
    defaults().set(completedKey, true);
    defaults().set(QStringLiteral("fullDiskAccessHintShown"), true);
    fadeAway(true);
}

void OnboardingController::dismiss()
{
    if (!hasPanel())
        return;
    fadeAway(false);
}

void OnboardingController::fadeAway(bool completed)
{
    stopPoll();
    m_model.setPhase(OnboardingModel::hidden);
    tap(HapticFeedback::Pattern::generic);
    const quint64 generation = m_panelGeneration;
    scheduler().after(fadeOut, this, [this, generation, completed] {
        if (generation != m_panelGeneration)
            return;
        m_services.panel->orderOut();
        if (!completed)
            return;
        // Moved out and cleared, so onCompleted runs at most once.
        std::function<void()> completedCallback = std::move(onCompleted);
        onCompleted = nullptr;
        if (completedCallback)
            completedCallback();
        // postWelcome is copied at fade time, so a later show that replaces m_postWelcome does not
        // change this welcome.
        std::function<void()> postWelcome = m_postWelcome;
        scheduler().after(welcomeDelay, this, [postWelcome] {
            if (postWelcome)
                postWelcome();
        });
    });
}

QStringList OnboardingController::relaunchArguments(const QString &executable)
{
    // The executable is the argument after the script, which sh binds to $0.
    return {QStringLiteral("-c"), kRelaunchScript, executable};
}

void OnboardingController::applicationWillTerminate()
{
    // Relaunches only for a non-deliberate quit with the panel up on the permissions step inside
    // the window. The initial −1e12 means never before a grant or settings visit.
    if (m_deliberateQuit || !hasPanel() || m_model.step() != OnboardingModel::permissions
        || scheduler().uptime() >= m_relaunchUntil)
        return;
    defaults().set(resumeKey, true);
    // Flushed before the relaunch starts, so the resume flag is stored even when the process fails
    // to start.
    defaults().flush();
    const QString executable =
        m_services.executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : m_services.executablePath;
    const QStringList arguments = relaunchArguments(executable);
    const bool started = m_services.startDetached ? m_services.startDetached(kShell, arguments)
                                                  : QProcess::startDetached(kShell, arguments);
    if (!started)
        qCWarning(lcOnboardingController) << "the relaunch could not be started; the next start resumes anyway";
}
