#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTextStream>

#include "Notch/Controller/NotchController.h"
#include "Notch/Controller/NotchPanels.h"
#include "Support/Scheduler.h"
#include "Support/TerminationSignals.h"
#include "Support/VectorState.h"

Q_IMPORT_QML_PLUGIN(QuillanthorPlugin)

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

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillanthor"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLANTHOR_VERSION));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A logout or `kill` quits like the menu's quit, so pending user-defaults writes are flushed
    // (the store writes them when the application is about to quit).
    TerminationSignals terminationSignals;

    QQmlApplicationEngine engine;
    clearUpperVectorState();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData("import QtQuick\nimport Quillanthor\nQtObject {}");
    if (engine.rootObjects().isEmpty())
        return 1;

    // Until the launch sequence exists, the notch starts at once.
    NotchController controller(NotchControllerSources::createDefault(Scheduler::shared()));
    controller.setPanelHost(NotchPanels::forDesktop(controller, engine));
    controller.start();
    return app.exec();
}
