// quillanthor-pdf-probe: opens one PDF with PDFium for the tray, in a process of its own that
// the tray can kill (Tray/TrayPdfProbe.h).
#include "Tray/TrayPdfProbe.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/prctl.h>

int main(int argc, char **argv)
{
    // Never left spinning when the application that asked is gone.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication application(argc, argv);
    return TrayPdfProbe::serve(QCoreApplication::arguments());
}
