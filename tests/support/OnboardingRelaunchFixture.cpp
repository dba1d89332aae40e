// A child process for the onboarding's self-relaunch tests: the real onboarding controller over
// a recording panel, on virtual time, in a process that quits through the normal road on SIGTERM.
// Its files come from the environment, since a relaunch starts it again without arguments:
//   QUILL_ONBOARDING_DEFAULTS  the user-defaults file
//   QUILL_ONBOARDING_LOG       a log this process appends its lines to
//   QUILL_ONBOARDING_AGE       seconds of virtual time between the grant and "ready" (default 1)
//   QUILL_ONBOARDING_QUIT      "own": the user quits (the popover's quit) right after "ready"
// A first start shows the panel, goes to the permissions step, presses "Concedi" for Bluetooth,
// lets the age pass, logs "ready" and waits. A start that opens at the permissions step (a
// relaunch) logs it and leaves as the user would, so the chain ends.
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPanelHost.h"
#include "Support/Defaults.h"
#include "Support/TerminationSignals.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QProcess>
#include <QQuickWindow>
#include <cstdio>

namespace {

void logLine(const QString &line)
{
    QFile log(qEnvironmentVariable("QUILL_ONBOARDING_LOG"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TerminationSignals terminationSignals;
    VirtualScheduler scheduler;
    Scheduler::setShared(&scheduler);
    Defaults defaults(qEnvironmentVariable("QUILL_ONBOARDING_DEFAULTS"), 0.0);

    RecordingOnboardingPanel panel;
    OnboardingController::Services services;
    services.scheduler = &scheduler;
    services.defaults = &defaults;
    services.panel = &panel;
    services.locateScreen = [] { return std::optional(OnboardingScreen{QRectF(0, 0, 1512, 982), {200, 37}}); };
    services.readPermissions = [] {
        PermissionSnapshot snapshot;
        snapshot.bluetoothAsked = true;
        snapshot.bluetooth = PermissionSnapshot::denied;
        return snapshot;
    };
    services.openPrivacySettings = [](const QString &) { return true; };
    services.buildDemo = [] { return std::optional<OnboardingDemo>(); };
    services.startDetached = [](const QString &program, const QStringList &arguments) {
        logLine(QStringLiteral("relaunching"));
        return QProcess::startDetached(program, arguments);
    };
    OnboardingController controller(services);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [] { logLine(QStringLiteral("quit")); });

    controller.show({});
    scheduler.advance(0.2);
    OnboardingModel &model = controller.model();
    logLine(QStringLiteral("started %1 at %2")
                .arg(model.step() == OnboardingModel::permissions ? QStringLiteral("permissions")
                                                                  : QStringLiteral("welcome"))
                .arg(QCoreApplication::applicationPid()));
    if (model.step() == OnboardingModel::permissions) {
        controller.noteDeliberateQuit();
        return 0;
    }
    model.setStep(OnboardingModel::permissions);
    model.send(OnboardingModel::grant, OnboardingModel::bluetooth);
    scheduler.advance(qEnvironmentVariableIsSet("QUILL_ONBOARDING_AGE")
                          ? qEnvironmentVariable("QUILL_ONBOARDING_AGE").toDouble()
                          : 1.0);
    if (qEnvironmentVariable("QUILL_ONBOARDING_QUIT") == QLatin1String("own")) {
        controller.noteDeliberateQuit();
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    logLine(QStringLiteral("ready"));
    std::fputs(terminationSignals.isInstalled() ? "ready\n" : "not ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
