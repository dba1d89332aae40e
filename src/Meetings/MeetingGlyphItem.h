#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The glyphs of the meeting cards' buttons (microphone, camera, screen share, deafen, hang up,
// close, enter arrow), drawn from small vector outlines of our own in one colour; any other name
// is drawn from the symbol catalogue. It fills its square.
class MeetingGlyphItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The system symbol name ("mic.slash.fill").
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Every drawn pixel takes this colour; default white.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit MeetingGlyphItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // Whether the glyph has an outline of its own here.
    static bool hasOutline(const QString &name);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

Q_SIGNALS:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::white;
};
