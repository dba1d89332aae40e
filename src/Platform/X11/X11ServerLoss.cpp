#include "Platform/X11/X11ServerLoss.h"

#include <QString>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

namespace {

QtMessageHandler g_nextHandler = nullptr;

// Called with the connection already broken, possibly while another thread is in exit() or
// _exit(): only async-signal-safe calls here.
[[noreturn]] void endProcess()
{
    static const char message[] = "quillanthor: the X server went away; the application ends\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

int onXlibConnectionLost(Display *)
{
    endProcess();
}

// Qt's plugin calls exit(1) right after this warning, on the main thread.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_nextHandler)
        g_nextHandler(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) {
        std::fflush(stderr);
        endProcess();
    }
}

} // namespace

void X11ServerLoss::install()
{
    XSetIOErrorHandler(onXlibConnectionLost);
    g_nextHandler = qInstallMessageHandler(onMessage);
}
