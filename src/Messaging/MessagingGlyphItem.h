#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The symbols of the reply and media views, drawn as paths in the symbols' own shapes:
// "arrowshape.turn.up.left.fill", "arrow.up", "checkmark", "checkmark.circle.fill",
// "face.smiling", "photo", "video.fill", "play.fill" and "pause.fill". Any other name goes to the
// media glyphs and then the symbol catalogue.
class MessagingGlyphItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The symbol name.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)
    // The symbol's point size; the glyph is centred in the item.
    Q_PROPERTY(double pointSize READ pointSize WRITE setPointSize NOTIFY glyphChanged)
    // The stroke weight of line symbols, as a fraction of the point size (bold ≈ 0.14).
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY glyphChanged)

public:
    explicit MessagingGlyphItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The filled shape of `name` in a square of side `s` at the origin, and the part of it that
    // is stroked instead (lines); both empty for a name drawn elsewhere.
    static QPainterPath filled(const QString &name, double s);
    static QPainterPath lines(const QString &name, double s);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size);
    double weight() const { return m_weight; }
    void setWeight(double weight);

Q_SIGNALS:
    void glyphChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
    double m_pointSize = 13;
    double m_weight = 0.14;
};
