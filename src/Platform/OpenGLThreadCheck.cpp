#include "Platform/OpenGLThreadCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace OpenGLThreadCheck {

namespace {

// The kernel drivers behind the renderers Qt keeps on the main thread.
const QStringList refusedDrivers = {QStringLiteral("nouveau"), QStringLiteral("vboxvideo")};

} // namespace

bool skippable(const QString &drmClassFolder)
{
    // Cards only (card0, card1…), not their connectors (card0-HDMI-A-1) or render nodes.
    static const QRegularExpression card(QStringLiteral("^card\\d+$"));
    const QDir folder(drmClassFolder);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (!card.match(name).hasMatch())
            continue;
        const QFileInfo driver(folder.filePath(name + QStringLiteral("/device/driver")));
        if (refusedDrivers.contains(QFileInfo(driver.symLinkTarget()).fileName()))
            return false;
    }
    return true;
}

void skipWhereSafe()
{
    if (qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"))
        return;
    if (skippable(QStringLiteral("/sys/class/drm")))
        qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
}

} // namespace OpenGLThreadCheck
