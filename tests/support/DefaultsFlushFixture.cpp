// A child process for the user-defaults flush tests: stores one value under a write delay of an
// hour, so only a flush can put it on disk, says "ready" and runs until it is quit or signalled.
//   defaults-flush-fixture FILE KEY VALUE [--quit]
// With --quit it quits by itself once its event loop runs.
#include "Support/Defaults.h"
#include "Support/TerminationSignals.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: defaults-flush-fixture FILE KEY VALUE [--quit]\n", stderr);
        return 2;
    }
    TerminationSignals terminationSignals;
    Defaults defaults(args[1], 3600);
    defaults.set(args[2], args[3]);
    if (args.size() > 4 && args[4] == QLatin1String("--quit"))
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    std::fputs(defaults.hasPendingWrite() && terminationSignals.isInstalled() ? "ready\n" : "not ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}
