// A desktop entry file as the application catalogue reads it from the XDG data folders (any
// application may install one): GIO parses it, the catalogue takes name, icon, program, window
// class and the notification key from it, and resolves its command line to a program file.
#include "FuzzSupport.h"
#include "Platform/DesktopEntryReader.h"
#include "Platform/IconTheme.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("org.example.Fuzzed.desktop"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(Fuzz::bytes(data, size));
    file.close();
    if (const std::optional<DesktopEntry> entry = DesktopEntry::read(path, QStringLiteral("org.example.Fuzzed"))) {
        FUZZ_CHECK(entry->app.desktopId == QLatin1String("org.example.Fuzzed"));
        FUZZ_CHECK(entry->app.executable.isEmpty() || QFile::exists(entry->app.executable),
                   QStringLiteral("a program that is there, or none"));
        IconTheme::isAcceptableName(entry->iconName);
    }
    return 0;
}
