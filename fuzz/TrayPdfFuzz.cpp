// A PDF dropped on the tray: opened and inspected (page count, password, text) as the PDF
// reduction does before it writes any candidate, in the PDF probe's child under a short limit,
// so PDFium spinning on an input is killed rather than hanging the run. The child is not
// instrumented for coverage: what is fuzzed here is the containment and the answer read back.
#include "FuzzSupport.h"
#include "Tray/TrayPdfProbe.h"

#include <QDir>
#include <QFile>

namespace {

// Well above what an honest small PDF takes in the sanitized child, below fuzz/TrayPdf.timeout.
constexpr double trayPdfFuzzLimitSeconds = 2;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Environment &environment = Fuzz::environment();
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
