// A release archive as the update installer unpacks it after its signature held (the maker's
// build could still be wrong, and the unpacker must never write outside its folder).
#include "App/UpdateArchive.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Environment &environment = Fuzz::environment();
    const QString root = QDir(environment.folder).filePath(QStringLiteral("archive-fuzz"));
    const QString staging = QDir(root).filePath(QStringLiteral("staging"));
    QDir(root).removeRecursively();
    QDir().mkpath(staging);
    UpdateArchive::unpack(Fuzz::bytes(data, size), staging);
    // Whatever the archive held, the root holds nothing but the staging folder.
    const QStringList outside = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    FUZZ_CHECK(outside == QStringList{QStringLiteral("staging")}, outside.join(QLatin1Char(',')));
    QDir(root).removeRecursively();
    return 0;
}
