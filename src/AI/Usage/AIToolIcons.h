#pragma once

#include "Records/AITool.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <optional>

// The picture that stands for an AI tool: the user's own icon file, else the icon of the tool's
// installed desktop application; none when neither exists (views then draw the tool's symbol).
namespace AIToolIcons {

// The first of the tool's desktop applications that is installed.
std::optional<QString> installedAppBundleID(AITool tool);
// "Quillanthor/Icone strumenti AI" in Application Support (HomePaths); only read, never made.
QString userIconFolder();
// The first file of that folder that loads, by base name then extension in a fixed order.
std::optional<QImage> userIconImage(AITool tool);
// Every tool's picture, worked out once on first use and kept for the life of the process:
// icons added or applications installed later are seen after a restart.
const QMap<AITool, std::optional<QImage>> &iconImages();

} // namespace AIToolIcons
