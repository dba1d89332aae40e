#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The settings sections as the views read them, by raw value.
class SettingsCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static SettingsCatalog *create(QQmlEngine *, QJSEngine *) { return new SettingsCatalog; }

    // The section's title ("" for an unknown raw value).
    Q_INVOKABLE static QString title(const QString &section);
    Q_INVOKABLE static QString symbol(const QString &section);
    // The URLs of the pane views this build has for the section, in order; a pane not built yet is
    // left out.
    Q_INVOKABLE static QStringList paneUrls(const QString &section);
    Q_INVOKABLE static QString appVersion();
    // The URLs of the startup and language panes the general pane embeds, where this build has them.
    Q_INVOKABLE static QStringList generalExtraPanes();
    // The pull actions in menu order as {value, title} pairs for the menu.
    Q_INVOKABLE static QVariantList pullActionOptions();
    // The HUD style preview's mini menu bar for a notch this high.
    Q_INVOKABLE static double miniBarHeight(double notchHeight);
};
