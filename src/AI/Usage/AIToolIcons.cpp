/*
 * Finds the picture for each AI tool. `userIconImage` searches the user's icon folder, and
 * `installedAppBundleID` picks the first installed desktop application of the tool. `iconImages`
 * combines the two once into a process-wide table, taking the user's file before the application's
 * icon.
 */
#include "AI/Usage/AIToolIcons.h"

#include "Notch/Core/CardFactories.h"
#include "Platform/AppCatalog.h"
#include "Platform/HomePaths.h"

#include <QDir>

namespace AIToolIcons {

std::optional<QString> installedAppBundleID(AITool tool)
{
    for (const QString &bundleID : aiToolDesktopBundleIDs(tool)) {
        if (AppCatalog::shared().isInstalled(bundleID))
            return bundleID;
    }
    return std::nullopt;
}

QString userIconFolder()
{
    // The path is only built here; nothing creates the folder.
    return HomePaths::shared().applicationSupport() + QStringLiteral("/Quillanthor/Icone strumenti AI");
}

std::optional<QImage> userIconImage(AITool tool)
{
    static const QStringList extensions = {QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                           QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("pdf"),
                                           QStringLiteral("icns")};
    const QDir folder(userIconFolder());
    // Base names form the outer loop, so an earlier base name with any extension beats a later
    // base name saved as png. A missing or undecodable file gives a null QImage and the search
    // moves on.
    for (const QString &base : aiToolIconBaseNames(tool)) {
        for (const QString &extension : extensions) {
            const QImage image(folder.filePath(base + QLatin1Char('.') + extension));
            if (!image.isNull())
                return image;
        }
    }
    return std::nullopt;
}

const QMap<AITool, std::optional<QImage>> &iconImages()
{
    // The table is a static initialised by a lambda, so it runs once even with concurrent first
    // calls. The image thread therefore only ever reads a finished table.
    static const QMap<AITool, std::optional<QImage>> images = [] {
        QMap<AITool, std::optional<QImage>> table;
        for (AITool tool : aiToolAllCases()) {
            std::optional<QImage> image = userIconImage(tool);
            if (!image)
                image = AppLookup::shared().appIconAndName(installedAppBundleID(tool)).icon;
            table.insert(tool, image);
        }
        return table;
    }();
    return images;
}

} // namespace AIToolIcons
