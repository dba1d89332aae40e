/*
 * Keeps the folder given to setDataFolder for the whole process; while none is set, dataFolder
 * answers the web-messenger folder under the application's data location.
 */
#include "Messaging/MessengerPage.h"

#include <QStandardPaths>

namespace {
QString &chosenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString MessengerPageMaker::dataFolder()
{
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web-messenger");
}

void MessengerPageMaker::setDataFolder(const QString &folder)
{
    chosenFolder() = folder;
}
