#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The setup card's ruler: the minutes round a drum seen from the front, drawn in one pass. Its
// `value` is the draft, except right after a snap, when it glides from the old draft to the new
// one on the snap spring, as a function of the frame time.
class DialRuler : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The timer's draft, minutes.
    Q_PROPERTY(double draft READ draft WRITE setDraft NOTIFY inputsChanged)
    // The draft before the last snap and the snap's moment (seconds since 2001; 0: no glide).
    Q_PROPERTY(double snapFrom READ snapFrom WRITE setSnapFrom NOTIFY inputsChanged)
    Q_PROPERTY(double snapAt READ snapAt WRITE setSnapAt NOTIFY inputsChanged)
    // The frame time, seconds since 2001.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY inputsChanged)
    // The minutes under the indicator now.
    Q_PROPERTY(double value READ value NOTIFY inputsChanged)

public:
    explicit DialRuler(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    // Draws the ruler at `value` on a w × h surface (the benchmark draws it alone).
    static void draw(QPainter &painter, double value, double w, double h);

    double draft() const { return m_draft; }
    void setDraft(double v) { change(m_draft, v); }
    double snapFrom() const { return m_snapFrom; }
    void setSnapFrom(double v) { change(m_snapFrom, v); }
    double snapAt() const { return m_snapAt; }
    void setSnapAt(double v) { change(m_snapAt, v); }
    double time() const { return m_time; }
    void setTime(double v) { change(m_time, v); }
    double value() const;

Q_SIGNALS:
    void inputsChanged();

private:
    void change(double &field, double v);

    double m_draft = 25;
    double m_snapFrom = 25;
    double m_snapAt = 0;
    double m_time = 0;
};
