#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A drawn glyph of the tray's pills, stroked in the pill's foreground colour. "airDrop": three
// arcs around one centre, open 50° straight below it. Designed in a 24 × 24 box and scaled by
// the item's height / 24.
class TrayGlyphView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)

public:
    explicit TrayGlyphView(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    // The glyph's path for a canvas of that height; empty for an unknown glyph.
    static QPainterPath path(const QString &glyph, double height);

    QString glyph() const { return m_glyph; }
    void setGlyph(const QString &glyph);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void glyphChanged();

private:
    QString m_glyph = QStringLiteral("airDrop");
    QColor m_color = Qt::white;
};
