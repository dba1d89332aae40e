/*
 * Sets up, once per process, the Qt application, private home, virtual scheduler and defaults
 * store that fuzz targets share, and turns a broken promise into a report followed by an abort.
 */
#include "FuzzSupport.h"

#include "Platform/HomePaths.h"
#include "Support/Defaults.h"
#include "Support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

Environment &environment()
{
    // Everything is built inside a lambda that runs on the first call only; the objects are
    // function-local statics, so they last until the process exits.
    static Environment *made = [] {
        // QCoreApplication requires argc and argv to stay valid for its whole life, so they are
        // static.
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        // Warnings about skipped bad input are the expected answer to most inputs.
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        static QTemporaryDir folder;
        if (!folder.isValid()) {
            std::fprintf(stderr, "fuzz: no temporary folder\n");
            std::abort();
        }
        HomePaths::shared().setHome(folder.path());
        static VirtualScheduler scheduler;
        Scheduler::setShared(&scheduler);
        static Defaults defaults(folder.filePath(QStringLiteral("defaults.json")));
        Defaults::setShared(&defaults);
        return new Environment{scheduler, folder.path()};
    }();
    return *made;
}

void fail(const char *file, int line, const char *condition, const QString &detail)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, condition);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
    // Flushed by hand because abort does not flush stdio buffers, and the report would otherwise
    // be lost.
    std::fflush(stderr);
    std::abort();
}

} // namespace Fuzz
