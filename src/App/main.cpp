#include <QApplication>
#include <QFile>
#include <QQuickWindow>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTextStream>
#include <algorithm>
#include <malloc.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "App/AppDelegate.h"
#include "Settings/AppLanguage.h"
#include "App/InterfaceTranslations.h"
#include "Settings/LaunchAtLogin.h"
#include "App/MenuBarItem.h"
#include "App/MenuPopover.h"
#include "App/OnboardingControllerPresenter.h"
#include "App/PopoverWindow.h"
#include "App/PowerOffSource.h"
#include "App/SettingsWindowOpener.h"
#include "App/TrayStatusItem.h"
#include "App/SettingsReset.h"
#include "App/ShellSettingsUpdates.h"
#include "App/UpdateChecker.h"
#include "App/UpdateInstaller.h"
#include "Settings/SettingsPanes.h"
#include "Settings/SettingsWindowController.h"
#include "App/ControllerSettingsHost.h"
#include "Controller/NotchController.h"
#include "Controller/NotchPanels.h"
#include "Controller/QuickNotchPanel.h"
#include "Platform/ActiveWindow.h"
#include "Platform/OpenGLThreadCheck.h"
#include "Platform/SleepWakeSource.h"
#include "Platform/WebEngineModule.h"
#include "Platform/X11/X11ServerLoss.h"
#include "AI/Usage/WebEngine/DeferredAIWebSession.h"
#include "Messaging/WebEngine/DeferredPageMaker.h"
#include "Support/Defaults.h"
#include "Support/InstallLayout.h"
#include "Support/Scheduler.h"
#include "Support/TerminationSignals.h"
#include "Support/VectorState.h"

Q_IMPORT_QML_PLUGIN(QuillanthorPlugin)

namespace {

// The language stored for this launch, read before the application object exists, so Qt's
// locale and every later lookup see it. The store is only read here.
AppLanguage storedLanguage()
{
    const Defaults stored(Defaults::defaultFilePath());
    return AppLanguages::current(stored);
}

// Seconds since the process was started, from the kernel's record of it (0 when unreadable): the
// dynamic loader and the toolkit have spent a good part of the greeting's wait before main runs.
double secondsSinceLaunch()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: fields are counted after its last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int startTimeField = 22 - 3;
    timespec boot{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (fields.size() <= startTimeField || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return 0;
    const double started = fields.at(startTimeField).toDouble() / double(ticks);
    const double since = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9 - started;
    return since > 0 && since < 60 ? since : 0;
}

// Holds work until the notch window has shown its first frame, or a window that never draws has
// kept it waiting `longestWait` seconds.
class FirstFrame : public QObject
{
public:
    static constexpr double longestWait = 3.0;

    void watch(QQuickWindow *window)
    {
        if (!window) {
            release();
            return;
        }
        // Swaps are signalled from the render thread; the waiting work runs on this one.
        m_swaps = connect(window, &QQuickWindow::frameSwapped, this, &FirstFrame::release, Qt::QueuedConnection);
        Scheduler::shared().after(longestWait, this, [this] { release(); });
    }
    void then(std::function<void()> work)
    {
        if (m_drawn)
            work();
        else
            m_waiting.push_back(std::move(work));
    }

private:
    void release()
    {
        if (m_drawn)
            return;
        m_drawn = true;
        disconnect(m_swaps);
        for (std::function<void()> &work : std::exchange(m_waiting, {}))
            work();
    }

    bool m_drawn = false;
    QMetaObject::Connection m_swaps;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "Quillanthor " << QUILLANTHOR_VERSION << '\n';
            return 0;
        }
    }

    // Wayland gives a client neither the pointer's desktop position nor a place at the top of
    // the screen: the notch runs on XWayland there.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Mesa's software GL (llvmpipe) hands each frame to a thread per core; the notch's frames are
    // small, and handing them out costs more than drawing them on the render thread. A user's own
    // choice stands; drivers for a real GPU ignore the variable.
    if (!qEnvironmentVariableIsSet("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "0");
    // glibc gives each thread that allocates an arena of its own; the few threads here that do
    // (the render thread, the pools) share one beside the main thread's, about 5 MB less kept.
    // Set before any thread starts; a user's MALLOC_ARENA_MAX stands.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 2);
    OpenGLThreadCheck::skipWhereSafe();
    const AppLanguage language = storedLanguage();
    InterfaceTranslations::forceProcessLanguage(language);

    // The web sessions load Qt WebEngine only when first switched on; it needs a word before the
    // application object exists.
    WebEngineModule::prepare();
    DeferredAIWebSession::install();
    DeferredPageMaker::install();

    // The windows' X11 instance name (WM_CLASS) is the application id, so the desktop matches
    // them to the installed entry; a "-name" of the user's own stands.
    const QByteArray instanceName = InstallLayout::appId.toLatin1();
    std::vector<char *> arguments(argv, argv + argc);
    if (std::none_of(argv + 1, argv + argc, [](const char *a) { return qstrcmp(a, "-name") == 0; })) {
        arguments.insert(arguments.begin() + 1, {const_cast<char *>("-name"), const_cast<char *>(instanceName.data())});
        argc += 2;
    }
    arguments.push_back(nullptr);

    // A QApplication rather than a plain GUI one: the tray icon is a widget-module class.
    QApplication app(argc, arguments.data());
    QApplication::setApplicationName(QStringLiteral("Quillanthor"));
    QGuiApplication::setDesktopFileName(InstallLayout::appId);
    QApplication::setApplicationVersion(QStringLiteral(QUILLANTHOR_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    // A lost X server ends the process from the thread that meets it, without running the
    // destructors under another thread's feet.
    X11ServerLoss::install();
    InterfaceTranslations translations;
    translations.install(InterfaceTranslations::effectiveCode(language, QLocale::system().uiLanguages()));
    // A logout or `kill` quits at once like a shutdown, so pending user-defaults writes are
    // flushed (the store writes them when the application is about to quit).
    TerminationSignals terminationSignals;

    QQmlApplicationEngine engine;
    clearUpperVectorState();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData("import QtQuick\nimport Quillanthor\nQtObject {}");
    if (engine.rootObjects().isEmpty())
        return 1;
    SettingsWindowController::shared().setEngine(&engine);

    NotchController controller(NotchControllerSources::createDefault(Scheduler::shared()));
    std::unique_ptr<NotchPanels> desktopPanels = NotchPanels::forDesktop(controller, engine);
    NotchPanels *panels = desktopPanels.get();
    controller.setPanelHost(std::move(desktopPanels));

    OnboardingControllerPresenter onboarding(engine);
    // Made before the checker, so it outlives it: the checker lets go of its wake callback on its way out.
    const std::unique_ptr<SleepWakeSource> sleepWake = SleepWakeSource::createDefault();
    UpdateChecker updates(UpdateEndpoints::fromDefaults(Defaults::shared()));
    updates.setSleepWakeSource(sleepWake.get());
    UpdateInstaller installer(UpdateEndpoints::fromDefaults(Defaults::shared()));
    // The settings' updates group checks and installs through these two.
    ShellSettingsUpdates settingsUpdates(updates, installer);
    SettingsPanes::shared().setUpdates(&settingsUpdates);
    ControllerSettingsWindow settings(controller);
    settingsUpdates.showBadgeOn(*SettingsWindowController::shared().navigation());
    settings.host().onResetAllSettings = [&controller] {
        MessageBoxResetDialog dialog;
        resetAllSettings(controller, dialog, Defaults::shared());
    };
    std::unique_ptr<PowerOffSource> powerOff = PowerOffSource::createDefault();
    AppDelegate *delegate = nullptr;

    AppDelegateServices services;
    services.onboarding = &onboarding;
    services.updates = &updates;
    services.settings = &settings;
    services.loginItem = &LaunchAtLogin::shared();
    services.powerOff = powerOff.get();
    services.terminate = [] { QCoreApplication::quit(); };
    services.launchedAt = Scheduler::shared().uptime() - secondsSinceLaunch();
    FirstFrame firstFrame;
    services.afterFirstFrame = [&firstFrame](std::function<void()> work) { firstFrame.then(std::move(work)); };
    services.makeMenuBarItem = [&](NotchController &notch) {
        auto popover = std::make_unique<PopoverWindow>(engine, [&]() -> MenuPopover * {
            MenuPopover::Services popoverServices;
            popoverServices.settings = &settings;
            popoverServices.onboarding = &onboarding;
            popoverServices.updates = &updates;
            popoverServices.quit = [&delegate] {
                if (delegate)
                    delegate->requestQuit();
            };
            return new MenuPopover(notch, popoverServices);
        }, ActiveWindow::create());
        return std::make_unique<MenuBarItem>(notch, std::make_unique<TrayStatusItem>(), std::move(popover));
    };

    AppDelegate appDelegate(controller, std::move(services));
    delegate = &appDelegate;
    appDelegate.finishLaunching();
    auto *notch = dynamic_cast<QuickNotchPanel *>(panels->mainPanel());
    firstFrame.watch(notch ? notch->window() : nullptr);
    return app.exec();
}
