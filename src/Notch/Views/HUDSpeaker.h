#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The volume HUD's speaker: the plain speaker with its three waves faded in one by one as the
// level rises, cross-faded with the slashed speaker. Each form is drawn at its own width from
// the shipped symbols, leading-aligned, and the whole moves right so the visible speaker stays
// centred in a frame `pointSize` × 1.7 wide (the HUD icon's frame).
class HUDSpeaker : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The level drawn, 0 … 1: the waves' presence and the width follow it.
    Q_PROPERTY(double level READ level WRITE setLevel NOTIFY speakerChanged)
    // The output is muted: with a level below 0.001, the speaker is slashed.
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY speakerChanged)
    // 0: the speaker with its waves; 1: the slashed speaker (animated between by the caller).
    Q_PROPERTY(double slash READ slash WRITE setSlash NOTIFY speakerChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY speakerChanged)
    // The symbols' point size: each stands this tall.
    Q_PROPERTY(double pointSize READ pointSize WRITE setPointSize NOTIFY speakerChanged)

public:
    explicit HUDSpeaker(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    double level() const { return m_level; }
    void setLevel(double level) { change(m_level, level); }
    bool muted() const { return m_muted; }
    void setMuted(bool muted) { change(m_muted, muted); }
    double slash() const { return m_slash; }
    void setSlash(double slash) { change(m_slash, slash); }
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint) { change(m_tint, tint); }
    double pointSize() const { return m_pointSize; }
    void setPointSize(double size) { change(m_pointSize, size); }

Q_SIGNALS:
    void speakerChanged();

private:
    template <typename T> void change(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT speakerChanged();
        update();
    }

    double m_level = 0;
    bool m_muted = false;
    double m_slash = 0;
    QColor m_tint = Qt::white;
    double m_pointSize = 17;
};
