#pragma once

#include <QString>
#include <QStringList>

namespace TrayProcess {
// quillanthor-pdf-probe in the installed companions' folder, or beside the executable in a build.
QString defaultPdfProbe();
} // namespace TrayProcess

// The absolute paths of the outside tools the tray runs, and how long one may take. Read from
// the user defaults on the main thread before a job starts ("trayGhostscriptPath",
// "trayCwebpPath", "trayToolTimeout"), then handed to the job's worker.
struct TrayToolPaths
{
    // A large honest PDF (hundreds of pages of text) is opened and read within a few seconds; a
    // crafted one can keep PDFium spinning for minutes, and is given up on after this.
    static constexpr double defaultPdfInspectionSeconds = 25;

    QString ghostscript = QStringLiteral("/usr/bin/gs");
    QString cwebp = QStringLiteral("/usr/bin/cwebp");
    // Our own program that opens a PDF with PDFium, so the library never runs in our process.
    QString pdfProbe = TrayProcess::defaultPdfProbe();
    double timeoutSeconds = 300;
    double pdfInspectionSeconds = defaultPdfInspectionSeconds;
};

class Defaults;

namespace TrayProcess {

TrayToolPaths readPaths(const Defaults &defaults);

// Runs the program with the arguments (no shell) and waits for its end, at most the time-out;
// a child past it is killed. Its output goes to the null device, so a long error text can't
// fill a pipe and stall it. Answers the exit status; throws TrayToolError when the program is
// not an absolute path to an executable, can't start, crashes or runs out of time.
int run(const QString &program, const QStringList &arguments, double timeoutSeconds);

} // namespace TrayProcess
