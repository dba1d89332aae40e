/*
 * Draws one named glyph in a single colour inside a Qt Quick painted item. Names found in a fixed
 * table of SVG outlines on a 24-unit grid are rasterised at the item's device-pixel size and then
 * tinted. Any other name is asked of the shared SymbolCatalog, which gets the colour directly.
 * setName and setColor repaint only on a real change, and paint builds the image afresh on every
 * call.
 */
#include "Meetings/MeetingGlyphItem.h"

#include "Platform/SymbolCatalog.h"

#include <QHash>
#include <QPainter>
#include <QBuffer>
#include <QImageReader>

namespace {

// Outlines on a 24-point grid.
const QHash<QString, QByteArray> &meetingGlyphOutlines()
{
    static const QByteArray mic = "<path d='M12 2.5a3.5 3.5 0 0 0-3.5 3.5v6a3.5 3.5 0 0 0 7 0V6A3.5 3.5 0 0 0 12 2.5z'/>"
                                  "<path d='M5.5 11a6.5 6.5 0 0 0 13 0' fill='none' stroke='#000' stroke-width='2'"
                                  " stroke-linecap='round'/><rect x='11' y='17' width='2' height='4.5' rx='1'/>";
    // Appended after another outline, so each "slash" variant is its base shape followed by this
    // stroke, drawn in the same pass.
    static const QByteArray slash = "<path d='M4 3.5l16.5 17' stroke='#000' stroke-width='2.2' stroke-linecap='round'/>";
    static const QByteArray camera = "<rect x='2' y='6' width='13.5' height='12' rx='3'/>"
                                     "<path d='M16.5 10.5l5.5-3.5v10l-5.5-3.5z'/>";
    static const QByteArray speaker = "<path d='M3 9h4l5-4.5v15L7 15H3z'/>";
    // Keys are symbol names; the function-local static is built once, on the first call, and
    // shared by every item.
    static const QHash<QString, QByteArray> table = {
        {QStringLiteral("mic.fill"), mic},
        {QStringLiteral("mic.slash.fill"), mic + slash},
        {QStringLiteral("video.fill"), camera},
        {QStringLiteral("video.slash.fill"), camera + slash},
        {QStringLiteral("rectangle.on.rectangle"),
         "<rect x='7.5' y='3' width='14' height='11' rx='2' fill='none' stroke='#000' stroke-width='2'/>"
         "<rect x='2.5' y='9' width='14' height='11' rx='2' fill='none' stroke='#000' stroke-width='2'/>"},
        {QStringLiteral("phone.down.fill"),
         "<path d='M12 8.5c-4 0-7.6 1.3-9.5 3.2-.6.6-.6 1.6 0 2.2l1.7 1.7c.5.5 1.3.6 1.9.2l2.2-1.5c.4-.3.6-.7.6-1.2"
         "v-1.9c1-.4 2-.5 3.1-.5s2.1.1 3.1.5v1.9c0 .5.2.9.6 1.2l2.2 1.5c.6.4 1.4.3 1.9-.2l1.7-1.7c.6-.6.6-1.6 0-2.2"
         "C19.6 9.8 16 8.5 12 8.5z'/>"},
        {QStringLiteral("speaker.wave.2.fill"),
         speaker + "<path d='M15 8.5a5 5 0 0 1 0 7M17.5 6a8.5 8.5 0 0 1 0 12' fill='none' stroke='#000'"
                   " stroke-width='2' stroke-linecap='round'/>"},
        {QStringLiteral("speaker.slash.fill"), speaker + slash},
        {QStringLiteral("xmark"),
         "<path d='M6 6l12 12M18 6L6 18' stroke='#000' stroke-width='3' stroke-linecap='round'/>"},
        {QStringLiteral("arrow.right"),
         "<path d='M4 12h15M13 6l6 6-6 6' fill='none' stroke='#000' stroke-width='2.8' stroke-linecap='round'"
         " stroke-linejoin='round'/>"},
    };
    return table;
}

} // namespace

MeetingGlyphItem::MeetingGlyphItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

bool MeetingGlyphItem::hasOutline(const QString &name)
{
    return meetingGlyphOutlines().contains(name);
}

void MeetingGlyphItem::setName(const QString &name)
{
    // An equal value neither emits nor schedules a repaint.
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    update();
}

void MeetingGlyphItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void MeetingGlyphItem::paint(QPainter *painter)
{
    // Example: a 24×24 item in a window with ratio 2 renders a 48×48 image. With no window yet,
    // the ratio is taken as 1.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    const QSize pixels = (QSizeF(width(), height()) * ratio).toSize();
    // A zero-sized item, or one whose pixel size rounds to nothing, draws nothing.
    if (pixels.isEmpty())
        return;
    QImage image;
    const auto outline = meetingGlyphOutlines().constFind(m_name);
    if (outline != meetingGlyphOutlines().constEnd()) {
        // The viewBox maps the 24-unit grid onto whatever pixel size setScaledSize asks for.
        QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>") + *outline
            + QByteArray("</svg>");
        QBuffer buffer(&svg);
        // Reading "svg" relies on Qt's SVG image plugin; if it can't be read, the image stays null
        // and paint returns without drawing.
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(pixels);
        // Premultiplied ARGB is the format the SourceIn composition below works on.
        image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            QPainter glyph(&image);
            // SourceIn keeps the outline's alpha and replaces its colour. Every painted pixel
            // takes m_color, and antialiased edges keep their partial coverage.
            glyph.setCompositionMode(QPainter::CompositionMode_SourceIn);
            glyph.fillRect(image.rect(), m_color);
        }
    } else {
        image = SymbolCatalog::shared().image(m_name, pixels, m_color);
    }
    if (image.isNull())
        return;
    // The image holds device pixels but is drawn into the item's logical rectangle, so it stays
    // sharp on high-density screens.
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
