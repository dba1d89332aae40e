#pragma once

#include "Onboarding/HeroFrame.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The hero's two melting canvases (a faint halo cut at 0.3 and the body cut at 0.5, lit by a
// gradient from black at the notch to a mid tone at the orb's top) under a pastel glow. The QML
// hero around it adds the notch plug, the glyph image or the check mark.
class TovrinHeroItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QSizeF notch READ notch WRITE setNotch NOTIFY parametersChanged)
    Q_PROPERTY(bool logo READ logo WRITE setLogo NOTIFY parametersChanged)
    // Seconds since the hero appeared, and the absolute clock for the breathing and the orbit.
    Q_PROPERTY(double elapsed READ elapsed WRITE setElapsed NOTIFY timeChanged)
    Q_PROPERTY(double absolute READ absolute WRITE setAbsolute NOTIFY timeChanged)
    // The growth, the landing wobble and the glyph image's opacity at `elapsed`.
    Q_PROPERTY(double grow READ grow NOTIFY timeChanged)
    Q_PROPERTY(double wobble READ wobble NOTIFY timeChanged)
    Q_PROPERTY(double glyphOpacity READ glyphOpacity NOTIFY timeChanged)

public:
    explicit TovrinHeroItem(QQuickItem *parent = nullptr);

    // One frame of both canvases at `scale` pixels per point, as painted.
    static QImage frame(const HeroParameters &hero, double t, double tau, double scale);

    void paint(QPainter *painter) override;

    QSizeF notch() const { return m_hero.notch; }
    void setNotch(QSizeF notch);
    bool logo() const { return m_hero.logo; }
    void setLogo(bool logo);
    double elapsed() const { return m_elapsed; }
    void setElapsed(double elapsed);
    double absolute() const { return m_absolute; }
    void setAbsolute(double absolute);
    double grow() const { return HeroFrame::grow(m_elapsed); }
    double wobble() const { return HeroFrame::wobble(m_elapsed, m_hero.period); }
    double glyphOpacity() const { return HeroFrame::glyphOpacity(m_elapsed); }

Q_SIGNALS:
    void parametersChanged();
    void timeChanged();

private:
    HeroParameters m_hero;
    double m_elapsed = 0;
    double m_absolute = 0;
};
