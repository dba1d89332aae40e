#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The media card's transport glyphs, drawn as paths in the symbols' own shapes: "play.fill",
// "pause.fill", "backward.end", "forward.end", "arrow.up.right" and "play.rectangle.fill". Any
// other name goes to the symbol catalogue.
class MediaGlyphItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The symbol name.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The symbol's point size; the glyph is centred in the item.
    Q_PROPERTY(double pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)

public:
    explicit MediaGlyphItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The drawn shape of `name` in a square of side `size` at the origin; empty for a name
    // drawn by the catalogue.
    static QPainterPath shape(const QString &name, double size);
    // The shape is stroked rather than filled.
    static bool stroked(const QString &name);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size);

Q_SIGNALS:
    void nameChanged();
    void colorChanged();
    void pointSizeChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
    double m_pointSize = 17;
};

// Spotify's mark: a white disc with three arcs cut out of it, so what lies behind shows through.
// It takes the smaller side of the item and stays round, centred.
class SpotifyGlyphItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SpotifyGlyphItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The three open arcs in the rectangle `rect`.
    static QPainterPath waves(const QRectF &rect);
};

// The artwork filling the item (cropped to its aspect), optionally blurred by `blur` points.
class ArtworkFillItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The picture (a QImage); null draws nothing.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY blurChanged)
    // Corner radius of the rounded rectangle the picture is clipped to; 0: square corners.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit ArtworkFillItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QVariant imageValue() const { return QVariant::fromValue(m_image); }
    void setImageValue(const QVariant &image);
    double blur() const { return m_blur; }
    void setBlur(double blur);
    double radius() const { return m_radius; }
    void setRadius(double radius);

Q_SIGNALS:
    void imageChanged();
    void blurChanged();
    void radiusChanged();

private:
    QImage m_image;
    double m_blur = 0;
    double m_radius = 0;
};
