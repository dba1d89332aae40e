// An image dropped on the tray: decoded as the convert tool and the thumbnails do (orientation
// applied, HEIC through libheif, huge pictures refused).
#include "FuzzSupport.h"
#include "Tray/TrayImages.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::Environment &environment = Fuzz::environment();
    const QByteArray bytes = Fuzz::bytes(data, size);
    // The name's extension decides the type as the tray sees it; the content decides the codec.
    for (const char *name : {"dropped.png", "dropped.heic"}) {
        const QString path = QDir(environment.folder).filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
        file.close();
        const QImage image = TrayImages::decode(path);
        if (!image.isNull()) {
            FUZZ_CHECK(image.width() > 0 && image.height() > 0, QStringLiteral("a decoded picture has pixels"));
            FUZZ_CHECK(qint64(image.width()) * image.height() <= qint64(16384) * 16384,
                       QStringLiteral("huge pictures are refused"));
        }
    }
    return 0;
}
