// What the kernel shows of a process, as the process → application mapping reads it: the
// /proc/PID/cgroup text (unit names a launcher chose, escapes and all), a Flatpak sandbox's
// .flatpak-info and a NUL-separated command line. The input feeds all three.
#include "FuzzSupport.h"
#include "Platform/ProcessApplications.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);
    static const QRegularExpression desktopId(QStringLiteral("^[A-Za-z0-9_+][A-Za-z0-9._+-]{0,254}$"));
    if (const std::optional<QString> id = ProcessApplications::applicationIdFromCgroup(bytes))
        FUZZ_CHECK(desktopId.match(*id).hasMatch(), QStringLiteral("an id that names no file elsewhere: ") + *id);
    if (const std::optional<QString> name = ProcessApplications::flatpakApplication(bytes))
        FUZZ_CHECK(desktopId.match(*name).hasMatch(), QStringLiteral("a Flatpak name that names no file elsewhere"));
    for (const QString &word : ProcessApplications::commandLine(bytes))
        FUZZ_CHECK(!word.isEmpty());
    return 0;
}
