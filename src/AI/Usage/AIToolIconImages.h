#pragma once

#include "Records/AITool.h"

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The AI tools' pictures for the views: an image provider ("image://aitoolicon/<tool>") that
// each engine gets when its views first ask for a tool's picture, and the URL a view loads.
//
// Contract: main thread for `source`; the provider may be asked from the engine's image thread,
// and reads only the table of pictures, which is worked out once per process.
class AIToolIconImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *providerName = "aitoolicon";

    explicit AIToolIconImages(QObject *parent = nullptr) : QObject(parent) {}
    static AIToolIconImages *create(QQmlEngine *engine, QJSEngine *);

    // The picture of `tool` (its raw value, or its number), or an empty URL when the tool has
    // none or is unknown, so the view draws its symbol tile.
    Q_INVOKABLE QString source(const QVariant &tool) const;

    // The picture of a tool; by default the user's icon or its desktop application's.
    static std::optional<QImage> image(AITool tool);
    // Tests swap the table of pictures; nullptr restores the real one.
    static void setLookupForTesting(std::function<std::optional<QImage>(AITool)> lookup);
};

// Hands the engine each tool's picture, scaled to the requested size keeping its aspect ratio.
class AIToolIconProvider : public QQuickImageProvider
{
public:
    AIToolIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
