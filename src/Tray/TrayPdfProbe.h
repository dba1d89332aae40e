#pragma once

#include "Tray/TrayPdf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// PDFium (Qt Pdf) can spin for minutes on a few crafted bytes, inside the library where no
// check of ours runs. So a dropped PDF is opened only in a child, quillanthor-pdf-probe, run
// through TrayProcess::run with a time limit: a child that fails, crashes or runs out of time
// counts as a PDF that doesn't open.
//
// The child is told what to do by its arguments:
//     quillanthor-pdf-probe inspect PDF ANSWER           writes the inspection to ANSWER as JSON
//     quillanthor-pdf-probe rasterize PDF DESTINATION DPI writes the page-picture PDF
// and exits 0 when it did; any other end is a failure.
//
// Contract: the parent side blocks its thread until the child ends (at most the limit); call it
// on the tray job's worker.
namespace TrayPdfProbe {

// The inspection of the PDF at `path`, made by the probe at `probe` (an absolute path) within
// `timeoutSeconds`; an unopened one when the probe can't answer.
TrayPdf::Inspection inspect(const QString &probe, const QString &path, double timeoutSeconds);
// TrayPdf::rasterizePDF in the probe; true when a file of at least one byte was written.
bool rasterize(const QString &probe, const QString &source, const QString &destination, int dpi,
               double timeoutSeconds);

// The answer file: {"opened", "locked", "pageCount", "textLength"}. Reading takes only a
// consistent answer (counts not negative, a locked or unopened PDF without pages); anything else
// is an unopened inspection.
QByteArray writeAnswer(const TrayPdf::Inspection &inspection);
TrayPdf::Inspection readAnswer(const QByteArray &json);

// The probe program's work for its arguments (program name first); its exit status.
int serve(const QStringList &arguments);

} // namespace TrayPdfProbe
