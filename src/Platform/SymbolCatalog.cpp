/*
 * Resolves symbol names to icons in a fixed order: a shipped SVG found once at construction, then
 * a built-in SVG drawing rendered by its own icon engine, then a shipped icon reached through an
 * alias, then a freedesktop theme icon. exists() walks the same order as icon(), so a name exists
 * exactly when icon() returns a non-null icon. image() paints that icon into a transparent buffer
 * and can recolour it. The three tables are function-local statics built on first use.
 */
#include "Platform/SymbolCatalog.h"

#include <QBuffer>
#include <QDir>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>

namespace {
// shippedSource() prefixes "qrc" to paths under this folder, giving
// "qrc:/Quillanthor/Resources/icons/<name>.svg".
const QString kIconFolder = QStringLiteral(":/Quillanthor/Resources/icons");

// A drawing of our own: the inside of an <svg> element, `width` units wide on a 24-unit-high grid.
struct Drawing
{
    // Becomes the viewBox width, and the height is always 24. For example, 17 gives viewBox "0 0
    // 17 24".
    double width;
    QByteArray body;
};

// The filled speaker shared by every speaker form. The waves and the slash are added on top as
// stroked paths.
const QByteArray kSpeakerBody = "<path d='M1 8.6h3.6L10 3.9c.6-.5 1.5-.1 1.5.7v14.8c0 .8-.9 1.2-1.5.7l-5.4-4.7H1z'/>";
const QByteArray kWaveOne = "<path d='M14.2 9.3a3.9 3.9 0 0 1 0 5.4'/>";
const QByteArray kWaveTwo = "<path d='M16.9 6.7a7.5 7.5 0 0 1 0 10.6'/>";
const QByteArray kWaveThree = "<path d='M19.6 4.1a11 11 0 0 1 0 15.8'/>";

// Draws the paths as 2-unit round-capped outlines with no fill. They are black like the filled
// parts, so image()'s tint recolours both alike.
QByteArray strokes(const QByteArray &paths)
{
    return "<g fill='none' stroke='#000' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'>" + paths
        + "</g>";
}

// Symbols no icon file of ours pictures. The speaker forms share their left edge and height, and
// each is only as wide as it reaches, so the HUD can stack them and measure their widths.
const QHash<QString, Drawing> &drawingTable()
{
    // A shipped file with the same name wins over an entry here, because icon() checks m_shipped
    // first.
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("speaker.fill"), {12, kSpeakerBody}},
        {QStringLiteral("speaker.wave.1.fill"), {17, kSpeakerBody + strokes(kWaveOne)}},
        {QStringLiteral("speaker.wave.2.fill"), {20.5, kSpeakerBody + strokes(kWaveOne + kWaveTwo)}},
        {QStringLiteral("speaker.wave.3.fill"), {24.2, kSpeakerBody + strokes(kWaveOne + kWaveTwo + kWaveThree)}},
        {QStringLiteral("speaker.slash.fill"),
         {20.5, kSpeakerBody + strokes("<path d='M2 2.5l17.5 19'/>")}},
        {QStringLiteral("homepod.fill"),
         {24, "<path d='M6.5 5.5C6.5 3.6 9 2.5 12 2.5s5.5 1.1 5.5 3v13c0 1.9-2.5 3-5.5 3s-5.5-1.1-5.5-3z'/>"}},
        {QStringLiteral("hifispeaker.fill"),
         {24, "<path fill-rule='evenodd' d='M7 2h10a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2z"
              "M12 5.2a1.6 1.6 0 1 0 0 3.2 1.6 1.6 0 0 0 0-3.2zM12 11a4 4 0 1 0 0 8 4 4 0 0 0 0-8z'/>"
              "<circle cx='12' cy='15' r='1.6'/>"}},
        {QStringLiteral("airplayaudio"),
         {24, strokes("<path d='M6.3 16.2a8 8 0 1 1 11.4 0'/><path d='M8.8 13.6a4.5 4.5 0 1 1 6.4 0'/>")
                  + "<path d='M12 13.5l5 7H7z'/>"}},
        {QStringLiteral("leaf.fill"),
         {24, "<path d='M20.5 3.5C9 3.5 4 8.5 4.5 15.5c.1 1 .3 1.9.7 2.7C10 12 14 10 16 9.5c-4 2.2-7.7 6-9.8 10.6"
              "l1.7.8c.5-1 1-1.9 1.6-2.8 1 .4 2 .5 3 .4C20 17.7 20.8 9.5 20.5 3.5z'/>"}},
        {QStringLiteral("calendar"),
         {24, strokes("<rect x='3.5' y='5' width='17' height='15.5' rx='2.5'/><path d='M3.5 10h17M8 3v4M16 3v4'/>")}},
        {QStringLiteral("play.fill"), {24, "<path d='M6.5 3.6v16.8c0 .8.9 1.3 1.6.8l13-8.4c.6-.4.6-1.2 0-1.6l-13-8.4c-.7-.5-1.6 0-1.6.8z'/>"}},
        {QStringLiteral("apple.logo"),
         {24, "<path d='M16.4 12.6c0-2.3 1.9-3.4 2-3.5-1.1-1.6-2.8-1.8-3.4-1.8-1.4-.1-2.8.9-3.5.9s-1.9-.9-3.1-.8"
              "c-1.6 0-3 .9-3.8 2.3-1.6 2.8-.4 7 1.2 9.3.8 1.1 1.7 2.4 2.9 2.3 1.2 0 1.6-.7 3-.7s1.8.7 3 .7"
              "c1.3 0 2.1-1.1 2.8-2.3.9-1.3 1.3-2.6 1.3-2.7 0 0-2.5-1-2.5-3.7z'/>"
              "<path d='M14.1 5.8c.6-.8 1.1-1.8 1-2.8-.9 0-2 .6-2.7 1.4-.6.7-1.1 1.7-1 2.7 1 .1 2-.5 2.7-1.3z'/>"}},
        {QStringLiteral("at"),
         {24, strokes("<circle cx='12' cy='12' r='3.6'/>"
                      "<path d='M15.6 8.6v4.6c0 1.6 1 2.6 2.4 2.6 1.8 0 2.6-1.8 2.6-3.8a8.6 8.6 0 1 0-3.4 6.9'/>")}},
        {QStringLiteral("accessibility"),
         {24, "<circle cx='12' cy='4.5' r='2.2'/>"
              + strokes("<path d='M4.5 8.5c2.5.9 5 1.3 7.5 1.3s5-.4 7.5-1.3'/>"
                        "<path d='M12 9.8v4.5M12 14.3l-3 6.7M12 14.3l3 6.7'/>")}},
    };
    return table;
}

// Symbols that another symbol of ours pictures well enough: a filled form drawn by its outline,
// a close relative of a device.
const QHash<QString, QString> &aliasTable()
{
    // An alias counts only when its target is a shipped file. A target that is a drawing or a
    // theme symbol resolves to nothing.
    static const QHash<QString, QString> table = {
        {QStringLiteral("airpods"), QStringLiteral("airpodspro")},
        {QStringLiteral("airpods.pro"), QStringLiteral("airpodspro")},
        {QStringLiteral("airpods.max"), QStringLiteral("headphones")},
        {QStringLiteral("gearshape.fill"), QStringLiteral("gearshape")},
        {QStringLiteral("gearshape.2.fill"), QStringLiteral("gearshape")},
        {QStringLiteral("battery.100.bolt"), QStringLiteral("battery.100percent.bolt")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("arrow.down.circle")},
        {QStringLiteral("bell.badge.fill"), QStringLiteral("bell.badge")},
        {QStringLiteral("doc.on.clipboard.fill"), QStringLiteral("doc.on.clipboard")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("exclamationmark.triangle")},
        {QStringLiteral("eye.slash.fill"), QStringLiteral("eye.slash")},
        {QStringLiteral("hand.draw.fill"), QStringLiteral("hand.draw")},
        {QStringLiteral("hand.raised.fill"), QStringLiteral("hand.raised")},
        {QStringLiteral("paintpalette.fill"), QStringLiteral("paintpalette")},
        {QStringLiteral("text.bubble.fill"), QStringLiteral("text.bubble")},
    };
    return table;
}

// Draws a drawing, fitted and centred, at any size.
class DrawingEngine : public QIconEngine
{
public:
    explicit DrawingEngine(Drawing drawing) : m_drawing(std::move(drawing)) {}

    QIconEngine *clone() const override { return new DrawingEngine(m_drawing); }
    // Keeps the drawing's aspect ratio. For example, a width of 17 asked for 48×48 gives 34×48,
    // not a padded square.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QSizeF(m_drawing.width, 24).scaled(QSizeF(size), Qt::KeepAspectRatio).toSize();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap has the fitted size, so it can be narrower than requested.
        return QPixmap::fromImage(render(actualSize(size, mode, state)));
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // Centres the fitted form in `rect`. For example, the 12-wide speaker in 48×48 fits to
        // 24×48 and sits 12 pixels from the left.
        const QSizeF fitted = QSizeF(m_drawing.width, 24).scaled(QSizeF(rect.size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF(rect.x() + (rect.width() - fitted.width()) / 2,
                                    rect.y() + (rect.height() - fitted.height()) / 2),
                            fitted);
        // Renders at the device's pixel ratio so the result stays sharp on high-density targets.
        // Without a device it falls back to 1.
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QImage image = render((fitted * ratio).toSize());
        // A zero-sized fit or a failed read gives a null image, which is skipped.
        if (!image.isNull())
            painter->drawImage(target, image);
    }

private:
    // Builds a complete SVG document on each call and rasterises it at exactly `size`. An empty
    // size returns a null image without parsing.
    QImage render(const QSize &size) const
    {
        if (size.isEmpty())
            return {};
        QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + QByteArray::number(m_drawing.width)
            + " 24'>" + m_drawing.body + "</svg>";
        QBuffer buffer(&svg);
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(size);
        return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    Drawing m_drawing;
};

// Symbols we don't ship, and the symbolic icon of the freedesktop theme that stands for each.
const QHash<QString, QString> &themeTable()
{
    // Looked up again on every call, so availability follows the current icon theme.
    static const QHash<QString, QString> table = {
        {QStringLiteral("sun.max.fill"), QStringLiteral("display-brightness-symbolic")},
        {QStringLiteral("keyboard"), QStringLiteral("input-keyboard-symbolic")},
        {QStringLiteral("dot.radiowaves.left.and.right"), QStringLiteral("bluetooth-active-symbolic")},
        {QStringLiteral("airdrop"), QStringLiteral("network-wireless-symbolic")},
        {QStringLiteral("lock.shield.fill"), QStringLiteral("security-high-symbolic")},
        {QStringLiteral("person.2.fill"), QStringLiteral("system-users-symbolic")},
        {QStringLiteral("timer"), QStringLiteral("alarm-symbolic")},
        {QStringLiteral("moon.fill"), QStringLiteral("weather-clear-night-symbolic")},
    };
    return table;
}
} // namespace

SymbolCatalog::SymbolCatalog()
{
    // The resource folder is read once. chopped(4) removes ".svg", so "name.svg" is stored as
    // "name".
    const QStringList files = QDir(kIconFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : files)
        m_shipped.insert(file.chopped(4));
}

SymbolCatalog &SymbolCatalog::shared()
{
    // Built on first call; the contract limits it to the main thread.
    static SymbolCatalog catalog;
    return catalog;
}

bool SymbolCatalog::exists(const QString &name) const
{
    // Mirrors icon()'s order, so both agree on every name.
    if (m_shipped.contains(name) || drawingTable().contains(name) || m_shipped.contains(aliasTable().value(name)))
        return true;
    const QString theme = themeName(name);
    return !theme.isEmpty() && QIcon::hasThemeIcon(theme);
}

// Because of this order, a shipped file overrides a drawing, an alias or a theme entry of the same
// name.
QIcon SymbolCatalog::icon(const QString &name) const
{
    if (m_shipped.contains(name))
        return QIcon(shippedPath(name));
    const auto drawing = drawingTable().constFind(name);
    if (drawing != drawingTable().constEnd())
        return QIcon(new DrawingEngine(*drawing));
    const QString alias = aliasTable().value(name);
    if (m_shipped.contains(alias))
        return QIcon(shippedPath(alias));
    const QString theme = themeName(name);
    if (theme.isEmpty() || !QIcon::hasThemeIcon(theme))
        return {};
    return QIcon::fromTheme(theme);
}

QImage SymbolCatalog::image(const QString &name, const QSize &size, const QColor &tint) const
{
    // An empty size or an unknown name gives a null image.
    if (size.isEmpty())
        return {};
    const QIcon symbol = icon(name);
    if (symbol.isNull())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // QIcon::paint keeps the aspect ratio and centres the symbol, so transparent margins can
    // remain.
    symbol.paint(&painter, QRect(QPoint(0, 0), size));
    if (tint.isValid()) {
        // SourceIn keeps each pixel's alpha and replaces its colour, so transparent areas stay
        // transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    // Ends painting before the image is returned.
    painter.end();
    return image;
}

QUrl SymbolCatalog::shippedSource(const QString &name) const
{
    // Only names shipped directly have a source; drawings and aliases give an empty URL.
    if (!m_shipped.contains(name))
        return {};
    return QUrl(QStringLiteral("qrc") + shippedPath(name));
}

QString SymbolCatalog::themeName(const QString &name)
{
    return themeTable().value(name);
}

QStringList SymbolCatalog::shippedNames() const
{
    // Sorted because a QSet has no defined order.
    QStringList names(m_shipped.cbegin(), m_shipped.cend());
    names.sort();
    return names;
}

// Called only with names present in m_shipped, so the path always points at a file found at
// construction.
QString SymbolCatalog::shippedPath(const QString &name) const
{
    return kIconFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
}
