#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

// Who sent a captured notification: the installed application (icon and display name, from
// `AppCatalog`) or a system service that is no application. One place for both capture roads.

struct InstalledSender
{
    std::optional<QImage> icon;
    std::optional<QString> name;
};

struct SystemSenderInfo
{
    QString name;
    QString symbol;
};

// Both none when the identifier is missing or empty or no such application is installed.
InstalledSender installedSender(const std::optional<QString> &bundleIdentifier);
// Notification Center system sources and a few system services; none for installed applications.
std::optional<SystemSenderInfo> systemSenderOf(const std::optional<QString> &bundleIdentifier);

// The gray of a card without any known sender.
QColor senderGray();
