#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTextStream>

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
    // The launch sequence creates the windows; the module is loaded so its types are ready.
    engine.loadData("import QtQuick\nimport Quillanthor\nQtObject {}");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
