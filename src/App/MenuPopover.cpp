/*
 * Backs the popover's content. rebuildRows turns the setup state, the update checker's state and
 * the notification watcher's status into a list of row maps, emitting rowsChanged only when the
 * list differs. activate dispatches a chosen row's id to settings, onboarding, the usage card, the
 * update check or quitting. A one-second tick emits pomodoroChanged while the pomodoro timer is
 * not idle. Every service is optional: defaults and scheduler fall back to the shared ones, and a
 * missing service makes its row only close the popover or do nothing.
 */
#include "App/MenuPopover.h"

#include "App/OnboardingPresenter.h"
#include "App/SettingsWindowOpener.h"
#include "App/ShellCards.h"
#include "App/UpdateChecking.h"
#include "Controller/NotchController.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/MotionPreference.h"
#include "Platform/SymbolCatalog.h"
#include "Platform/Workspace.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Settings/FlowBackground.h"
#include "Settings/PermissionProbes.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcPopoverWindow)

namespace {

constexpr double kPomodoroTileRefresh = 1.0;
const QString fullDiskAccessPane =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

// Every row this helper builds is non-destructive, with an empty badge unless one is given.
QVariantMap row(const QString &id, const QString &label, const QString &symbol, bool enabled = true,
                const QString &badge = {})
{
    return {{QStringLiteral("id"), id},         {QStringLiteral("label"), label},
            {QStringLiteral("symbol"), symbol}, {QStringLiteral("enabled"), enabled},
            {QStringLiteral("destructive"), false}, {QStringLiteral("badge"), badge}};
}

} // namespace

MenuPopover::MenuPopover(NotchController &controller, Services services, QObject *parent)
    : QObject(parent), m_controller(&controller), m_services(std::move(services))
{
    // Read once here; rebuildRows only consults the stored value.
    m_setupDone = defaults().boolSwitch(Onboarding::completedKey, false);
    connect(&controller, &NotchController::realNotificationsEnabledChanged, this, &MenuPopover::rebuildRows);
    connect(controller.sources().watcher.get(), &NotificationWatcher::statusChanged, this,
            &MenuPopover::rebuildRows);
    if (m_services.updates)
        connect(m_services.updates, &UpdateChecking::stateChanged, this, &MenuPopover::rebuildRows);
    QPointer<MenuPopover> self(this);
    // The tick is cancelled in the destructor, and the QPointer still guards a late firing. An
    // idle timer emits nothing.
    m_tick = scheduler().every(kPomodoroTileRefresh, this, [self] {
        if (self && !self->pomodoroIdle())
            Q_EMIT self->pomodoroChanged();
    });
    rebuildRows();
}

MenuPopover::~MenuPopover()
{
    scheduler().cancel(m_tick);
}

Defaults &MenuPopover::defaults() const
{
    return m_services.defaults ? *m_services.defaults : Defaults::shared();
}

Scheduler &MenuPopover::scheduler() const
{
    return m_services.scheduler ? *m_services.scheduler : Scheduler::shared();
}

QString MenuPopover::versionText() const
{
    return QStringLiteral("v") + PermissionProbes::appVersionString();
}

void MenuPopover::rebuildRows()
{
    QVariantList rows;
    // Before setup only the setup row shows.
    if (!m_setupDone) {
        rows << row(QStringLiteral("setup"), tr("Completa la configurazione…"), QStringLiteral("wand.and.stars"));
    } else {
        rows << row(QStringLiteral("aiUsage"), tr("Consumi AI"), QStringLiteral("sparkles"));
        rows << row(QStringLiteral("permissions"), tr("Permessi"), outlineSymbol(QStringLiteral("hand.raised.fill")));
        rows << updateRow();
        // The full disk access row appears only while real notifications are on and the watcher
        // reports that it needs that access.
        if (m_controller && m_controller->realNotificationsEnabled()
            && m_controller->sources().watcher->status().kind
                == NotificationWatcher::Status::Kind::needsFullDiskAccess)
            rows << row(QStringLiteral("fullDiskAccess"), tr("Concedi l'accesso alle notifiche…"),
                        QStringLiteral("exclamationmark.triangle"));
    }
    // Several signals trigger rebuilds; an unchanged list emits nothing, so listeners hear only
    // real changes.
    if (rows == m_rows)
        return;
    m_rows = rows;
    Q_EMIT rowsChanged();
}

QVariantMap MenuPopover::updateRow() const
{
    const QString cycle = QStringLiteral("arrow.triangle.2.circlepath");
    const UpdateChecking *updates = m_services.updates;
    // Without an update checker the row reads as idle.
    switch (updates ? updates->state() : UpdateChecking::State::idle) {
    case UpdateChecking::State::checking:
        // Disabled while a check runs.
        return row(QStringLiteral("update"), tr("Controllo in corso…"), cycle, false);
    case UpdateChecking::State::failed:
        return row(QStringLiteral("update"), tr("Non riesco a controllare. Riprova"),
                   QStringLiteral("exclamationmark.circle"));
    case UpdateChecking::State::available:
        return row(QStringLiteral("update"), tr("Aggiorna alla %1").arg(updates->availableVersion()),
                   QStringLiteral("arrow.down.circle"), true, tr("NUOVA"));
    case UpdateChecking::State::idle:
    case UpdateChecking::State::upToDate:
        break;
    }
    return row(QStringLiteral("update"), tr("Controlla aggiornamenti"), cycle);
}

bool MenuPopover::pomodoroIdle() const
{
    // No controller counts as idle, so the tick emits nothing.
    return !m_controller || m_controller->sources().pomodoro->state().phase == PomodoroTimer::State::Phase::idle;
}

QString MenuPopover::pomodoroText() const
{
    if (!m_controller)
        return pomodoroTime(0);
    const PomodoroTimer::State state = m_controller->sources().pomodoro->state();
    switch (state.phase) {
    case PomodoroTimer::State::Phase::running:
        // Running uses the seconds from now until the end instant; paused uses the stored seconds
        // left.
        return pomodoroTime(state.end.secondsSince(scheduler().now()));
    case PomodoroTimer::State::Phase::paused:
        return pomodoroTime(state.left);
    case PomodoroTimer::State::Phase::idle:
        break;
    }
    return pomodoroTime(0);
}

QString MenuPopover::pomodoroHelp() const
{
    return pomodoroIdle() ? tr("Attiva pomodoro") : tr("Pomodoro");
}

QString MenuPopover::pomodoroTime(double seconds)
{
    return formatPomodoroTime(seconds);
}

double MenuPopover::flowTime() const
{
    const MotionPreference &motion = MotionPreference::shared();
    // Either the system's or the application's reduce-motion setting is passed to
    // FlowBackground::flowTime.
    return FlowBackground::flowTime(scheduler().now().seconds(), motion.systemReduce() || motion.appReduce());
}

QString MenuPopover::outlineSymbol(const QString &name)
{
    // "hand.raised.fill" becomes "hand.raised" when the catalogue has it; otherwise the name
    // stays.
    if (name.endsWith(QLatin1String(".fill"))) {
        const QString outline = name.chopped(5);
        if (SymbolCatalog::shared().exists(outline))
            return outline;
    }
    return name;
}

void MenuPopover::activate(const QString &id)
{
    qCDebug(lcPopoverWindow) << "row" << id << "chosen";
    // Without a controller no row does anything, not even close the popover.
    if (!m_controller)
        return;
    if (id == QLatin1String("appearance")) {
        openSettings(SettingsSection::appearance);
    } else if (id == QLatin1String("settings")) {
        openSettings(std::nullopt);
    } else if (id == QLatin1String("pomodoro")) {
        openPomodoro();
        Q_EMIT closeRequested();
    } else if (id == QLatin1String("setup")) {
        if (m_services.onboarding) {
            m_services.onboarding->show(*m_controller, false);
            m_broughtWindowForward = true;
        }
        Q_EMIT closeRequested();
    } else if (id == QLatin1String("aiUsage")) {
        m_controller->showAIUsageCard(std::nullopt);
        Q_EMIT closeRequested();
    } else if (id == QLatin1String("permissions")) {
        openSettings(SettingsSection::privacy);
    } else if (id == QLatin1String("update")) {
        // An available update opens the feedback section of settings. Otherwise a check starts
        // unless one is already running, and the popover stays open.
        if (m_services.updates && m_services.updates->state() == UpdateChecking::State::available)
            openSettings(SettingsSection::feedback);
        else if (!m_services.updates || m_services.updates->state() != UpdateChecking::State::checking)
            checkForUpdates();
    } else if (id == QLatin1String("fullDiskAccess")) {
        m_controller->sources().workspace->openUrl(QUrl(fullDiskAccessPane));
        // Marked as bringing a window forward, as the settings and onboarding rows do.
        m_broughtWindowForward = true;
        Q_EMIT closeRequested();
    } else if (id == QLatin1String("quit")) {
        if (m_services.quit)
            m_services.quit();
    }
}

void MenuPopover::openSettings(std::optional<SettingsSection> section)
{
    if (m_services.settings) {
        m_services.settings->show(section);
        // The flag is set only when a settings opener exists; the close request goes out either
        // way.
        m_broughtWindowForward = true;
    }
    Q_EMIT closeRequested();
}

void MenuPopover::checkForUpdates()
{
    UpdateChecking *updates = m_services.updates;
    if (!updates)
        return;
    QPointer<MenuPopover> self(this);
    QPointer<NotchController> controller = m_controller;
    QPointer<UpdateChecking> checker(updates);
    // The callback acts only when the check ends up to date: it closes the popover and posts the
    // already-latest card. Each object is held by a QPointer because the callback may run after
    // any of them is gone. Other outcomes show through stateChanged and the rebuilt update row.
    updates->check(true, [self, controller, checker] {
        if (!checker || checker->state() != UpdateChecking::State::upToDate)
            return;
        if (self)
            Q_EMIT self->closeRequested();
        if (controller)
            controller->model()->post(ShellCards::alreadyLatest());
    });
}

void MenuPopover::openPomodoro()
{
    // The controller is not checked here; activate returns early without one.
    m_controller->openPomodoro();
}
