// The defaults file as it lies on disk: whatever it holds, the store opens, keeps an object it
// can read and otherwise starts empty with the file set aside, never losing what was there.
#include "FuzzSupport.h"
#include "Support/Defaults.h"

#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Environment &environment = Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);
    const QString path = environment.folder + QStringLiteral("/fuzzed-defaults.json");
    for (int age = 0; age < Defaults::keptCorruptCopies; ++age)
        QFile::remove(path + QStringLiteral(".corrupt") + (age ? QStringLiteral(".%1").arg(age) : QString()));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    Defaults defaults(path, 0.0);
    if (defaults.recoveredCorruptFile().isEmpty()) {
        FUZZ_CHECK(QFileInfo(path).isFile(), QStringLiteral("a readable file stays"));
    } else {
        FUZZ_CHECK(defaults.keys().isEmpty(), QStringLiteral("a damaged file gives an empty store"));
        QFile kept(defaults.recoveredCorruptFile());
        FUZZ_CHECK(kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes, QStringLiteral("kept as it was"));
    }
    QFile::remove(path);
    return 0;
}
