#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A system symbol by name, drawn from the symbol catalogue in one colour. A name the catalogue
// doesn't know draws nothing (the item keeps its size, so layouts don't jump).
class SymbolIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The system symbol name ("bell.fill").
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The colour every drawn pixel takes; default white.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The symbol's point size: the implicit size is a square a little larger than it.
    Q_PROPERTY(double pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    // The catalogue knows the name.
    Q_PROPERTY(bool available READ available NOTIFY nameChanged)

public:
    explicit SymbolIconItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size);
    bool available() const;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();
    void pointSizeChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
    double m_pointSize = 13;
};
