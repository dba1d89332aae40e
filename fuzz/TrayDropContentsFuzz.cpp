// What another program's drag names an image it offers without a file: the page address in
// text/x-moz-url (UTF-16) or text/uri-list. The name the drop saves it under must stay a plain
// name inside the tray's folder, with the type's extension.
#include "FuzzSupport.h"
#include "Tray/TrayDropContents.h"

#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);
    for (const char *format : {"text/x-moz-url", "text/uri-list"}) {
        QMimeData mime;
        mime.setData(QStringLiteral("image/png"), QByteArrayLiteral("png"));
        mime.setData(QString::fromLatin1(format), bytes);
        const std::optional<DroppedContents> contents = droppedContents(mime);
        FUZZ_CHECK(contents.has_value(), QStringLiteral("offered bytes are always taken"));
        const QString &name = contents->name;
        FUZZ_CHECK(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')), QStringLiteral("no path"));
        FUZZ_CHECK(!name.startsWith(QLatin1Char('.')), QStringLiteral("not hidden"));
        FUZZ_CHECK(name.endsWith(QLatin1String(".png")) && name.size() > 4, QStringLiteral("a name and the type's extension"));
        for (const QChar c : name)
            FUZZ_CHECK(c.unicode() >= 0x20, QStringLiteral("no control characters"));
    }
    return 0;
}
