#include "AI/Usage/AIToolIconImages.h"

#include "AI/Usage/AIToolIcons.h"

#include <QQmlEngine>

namespace {

// This is a function-local static, so the hook exists from first use and starts empty, which sends
// `image` to the real table.
std::function<std::optional<QImage>(AITool)> &aiToolIconLookup()
{
    static std::function<std::optional<QImage>(AITool)> lookup;
    return lookup;
}

std::optional<AITool> aiToolIconTool(const QVariant &value)
{
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    // A string such as "3" also converts to an int. The type check keeps strings on the raw-value
    // path. A number that matches no tool gives none and is never retried as a raw value.
    if (isNumber && value.typeId() != QMetaType::QString) {
        for (AITool tool : aiToolAllCases()) {
            if (int(tool) == number)
                return tool;
        }
        return std::nullopt;
    }
    return aiToolFromRawValue(value.toString());
}

} // namespace

AIToolIconImages *AIToolIconImages::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine owns the provider; one per engine, added with the singleton.
    if (engine && !engine->imageProvider(QLatin1String(providerName)))
        engine->addImageProvider(QLatin1String(providerName), new AIToolIconProvider);
    return new AIToolIconImages;
}

std::optional<QImage> AIToolIconImages::image(AITool tool)
{
    if (aiToolIconLookup())
        return aiToolIconLookup()(tool);
    return AIToolIcons::iconImages().value(tool);
}

void AIToolIconImages::setLookupForTesting(std::function<std::optional<QImage>(AITool)> lookup)
{
    aiToolIconLookup() = std::move(lookup);
}

QString AIToolIconImages::source(const QVariant &tool) const
{
    // The engine that asks gets the provider, however it made this singleton.
    QQmlEngine *engine = qmlEngine(this);
    // A singleton the QML engine does not own is still found through its JS engine. Only a
    // QQmlEngine can hold image providers, so other engines get none.
    if (!engine)
        engine = qobject_cast<QQmlEngine *>(qjsEngine(this));
    if (engine && !engine->imageProvider(QLatin1String(providerName)))
        engine->addImageProvider(QLatin1String(providerName), new AIToolIconProvider);
    const std::optional<AITool> known = aiToolIconTool(tool);
    if (!known)
        return {};
    const std::optional<QImage> picture = image(*known);
    // A null image also yields the empty URL, so the view draws its symbol tile rather than a
    // blank image.
    if (!picture || picture->isNull())
        return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerName), aiToolRawValue(*known));
}

QImage AIToolIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const std::optional<AITool> tool = aiToolFromRawValue(id);
    std::optional<QImage> picture = tool ? AIToolIconImages::image(*tool) : std::nullopt;
    QImage result = picture ? *picture : QImage();
    // An invalid or empty requested size keeps the picture's own size. `size` then reports what is
    // returned, which is 0x0 for an unknown tool.
    if (!result.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        result = result.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = result.size();
    return result;
}
