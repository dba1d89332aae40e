// A PDF dropped on the tray: opened and inspected (page count, password, text) as the PDF
// reduction does before it writes any candidate, in the PDF probe's child under a short limit,
// so PDFium spinning on an input is killed rather than hanging the run. The child is not
// instrumented for coverage: what is fuzzed here is the containment and the answer read back.
#include "FuzzSupport.h"
#include "Tray/TrayPdfProbe.h"

#include <QDir>
#include <QFile>

namespace {

// An honest small PDF takes 0.5 to 1.6 s in the sanitized child on a busy machine; the limit
// stays below fuzz/TrayPdf.timeout.
constexpr double trayPdfFuzzLimitSeconds = 3;

// The child's leaks (Qt Pdf keeps some of PDFium's objects) end with it, and checking them at
// each exit more than doubles its time, which would run every input into the limit.
void trayPdfFuzzChildSkipsLeakCheck()
{
    static const bool set = [] {
        const QByteArray options = qgetenv("ASAN_OPTIONS");
        return qputenv("ASAN_OPTIONS", options + (options.isEmpty() ? "" : ":") + "detect_leaks=0");
    }();
    Q_UNUSED(set);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Environment &environment = Fuzz::environment();
    trayPdfFuzzChildSkipsLeakCheck();
    const QString path = QDir(environment.folder).filePath(QStringLiteral("dropped.pdf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(Fuzz::bytes(data, size));
    }
    const TrayPdf::Inspection inspection =
        TrayPdfProbe::inspect(QStringLiteral(QUILL_PDF_PROBE), path, trayPdfFuzzLimitSeconds);
    FUZZ_CHECK(inspection.pageCount >= 0, QStringLiteral("a page count is never negative"));
    FUZZ_CHECK(inspection.textLength >= 0, QStringLiteral("a text length is never negative"));
    FUZZ_CHECK(!(inspection.opened && inspection.locked), QStringLiteral("a locked PDF is not open"));
    if (!inspection.opened)
        FUZZ_CHECK(inspection.pageCount == 0, QStringLiteral("an unopened PDF has no pages"));
    return 0;
}
