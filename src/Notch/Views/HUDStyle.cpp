/*
 * Static rules that HUDCard.qml binds to through a singleton made by create. Level inputs pass
 * through clampLevel, so NaN reads 0 and values are held to 0 … 1. speaker is the exception: it
 * only replaces a non-finite level with 0 and relies on smooth to clamp. speaker reads HUDGlyphs'
 * memoized widths, and unlock derives every value from the elapsed time since the click.
 */
#include "Notch/Views/HUDStyle.h"

#include "Notch/Views/CardStyle.h"
#include "Notch/Views/LevelMeter.h"

#include <QQmlEngine>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <numbers>

using HUDKind = NotchHUD::Kind;

namespace {

// Same threshold as the glyph choice in HUDGlyphs, so the slashed look and the slashed symbol
// switch at one level.
constexpr double hudStyleSilentLevel = 0.001;

// x² (3 − 2x) of x held to 0 … 1.
double smooth(double x)
{
    // For example 0.5 maps to 0.5 and 0.25 to 0.15625, easing in and out of the ends.
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

double clampLevel(double level)
{
    return std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 0.0;
}

QColor withOpacity(QColor color, double opacity)
{
    // Replaces the alpha rather than multiplying it.
    color.setAlphaF(float(opacity));
    return color;
}

// The step response of the unlock spring (response 0.3 s, damping fraction 0.72), settling at 1.
double springStep(double e)
{
    // At e = 0 the result is 0; the decaying oscillation then settles on 1.
    constexpr double decay = 15.079644737231007;
    constexpr double frequency = 14.53455878558966;
    constexpr double ratio = 1.037502751867623;
    return 1 - std::exp(-decay * e) * (std::cos(frequency * e) + ratio * std::sin(frequency * e));
}

} // namespace

HUDStyle::HUDStyle(QObject *parent) : QObject(parent)
{
}

// QML's singleton factory; the engine is the parent and owns the instance.
HUDStyle *HUDStyle::create(QQmlEngine *engine, QJSEngine *)
{
    return new HUDStyle(engine);
}

QColor HUDStyle::brightnessGlow()
{
    return QColor::fromRgbF(0.99f, 0.74f, 0.25f);
}
QColor HUDStyle::focusGrey()
{
    return QColor::fromRgbF(0.24f, 0.24f, 0.24f);
}
QString HUDStyle::unlockRingText()
{
    return tr("SBLOCCATO · SBLOCCATO · ");
}

QString HUDStyle::title(HUDKind kind, bool muted)
{
    switch (kind) {
    case HUDKind::volume:
        return muted ? tr("Muto") : tr("Volume");
    case HUDKind::brightness:
        return tr("Luminosità");
    case HUDKind::unlock:
        return tr("Sbloccato");
    case HUDKind::externalBrightness:
        return tr("Monitor esterno");
    case HUDKind::capsLock:
        return tr("Maiuscole");
    case HUDKind::focus:
        return tr("Full immersion");
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

// For example 0.125 gives 12.5, rounded to 13; 1.2 is held to 100 and NaN gives 0.
int HUDStyle::percent(double targetLevel)
{
    // std::round takes halves away from zero.
    return int(std::round(clampLevel(targetLevel) * 100));
}

QString HUDStyle::percentText(double targetLevel)
{
    return percentLabel(percent(targetLevel));
}

QString HUDStyle::percentLabel(int percent)
{
    return tr("%1%").arg(percent);
}

QString HUDStyle::symbolName(HUDKind kind, bool muted, double level)
{
    return HUDGlyphs::symbolName(kind, muted, level);
}

double HUDStyle::symbolRotation(HUDKind kind, double level)
{
    // Brightness 0.5 turns the sun 100°.
    return kind == HUDKind::brightness ? clampLevel(level) * 200 : 0;
}

QColor HUDStyle::warmColor(double level)
{
    // u runs from 0.2 at level 0 to 1 from level 4/7 up. At u = 1 the colour equals
    // brightnessGlow, (0.99, 0.74, 0.25).
    const double u = std::min(1.4 * clampLevel(level) + 0.2, 1.0);
    return QColor::fromRgbF(float(1 - 0.01 * u), float(1 - 0.26 * u), float(1 - 0.75 * u));
}

HUDBadgeLook HUDStyle::badge(HUDKind kind, double level, bool muted)
{
    const double t = clampLevel(level);
    HUDBadgeLook look;
    // Radius 3 at level 0, 12 at level 1.
    look.shadowRadius = 9 * t + 3;
    // Every kind but volume takes the warm disc, and its glow opacity runs from 0.05 to 0.55.
    if (kind != HUDKind::volume) {
        look.circle = warmColor(t);
        look.tint = look.circle;
        look.shadow = brightnessGlow();
        look.shadowOpacity = 0.5 * t * t + 0.05;
        return look;
    }
    // The glow tint is taken at no less than 0.6, so level 0.3 uses the tint of 0.6.
    look.shadow = LevelMeter::volumeTint(std::max(t, 0.6));
    if (muted) {
        // Muted: a translucent white disc with the glow's opacity at 0, though its colour stays
        // set.
        look.circle = withOpacity(Qt::white, 0.55);
        look.tint = look.circle;
        look.shadowOpacity = 0;
        return look;
    }
    look.circle = LevelMeter::volumeFill(t);
    look.tint = withOpacity(Qt::white, 0.95);
    // Glow opacity runs from 0.04 at level 0 to 0.32 at level 1.
    look.shadowOpacity = 0.28 * t * t + 0.04;
    return look;
}

HUDSpeakerLook HUDStyle::speaker(double level, bool muted, double pointSize)
{
    // Levels above 1 are not held here; smooth saturates the waves instead.
    level = std::isfinite(level) ? level : 0;
    const HUDGlyphs::VolumeWidths w = HUDGlyphs::volumeWidths(pointSize);
    HUDSpeakerLook look;
    look.slashed = muted || level < hudStyleSilentLevel;
    // The waves ramp over 0 … 0.06, 0.26 … 0.40 and 0.59 … 0.73; level 0.33 gives wave2 =
    // smooth(0.5) = 0.5.
    look.wave1 = smooth(level / 0.06);
    look.wave2 = smooth((level - 0.26) / 0.14);
    look.wave3 = smooth((level - 0.59) / 0.14);
    // For widths body 10, wave1 14, wave2 18, wave3 22, level 0.33 gives 10 + 4 + 2 = 16.
    look.width = look.slashed ? w.slash
                              : w.body + look.wave1 * (w.wave1 - w.body) + look.wave2 * (w.wave2 - w.wave1)
            + look.wave3 * (w.wave3 - w.wave2);
    // With those widths the shift is (22 − 16) / 2 = 3; a slashed form wider than wave3 gives 0,
    // never a negative shift.
    look.shift = std::max((w.wave3 - look.width) / 2, 0.0);
    look.bodyWidth = w.body;
    look.wave1Width = w.wave1;
    look.wave2Width = w.wave2;
    look.wave3Width = w.wave3;
    look.slashWidth = w.slash;
    return look;
}

UnlockLook HUDStyle::unlock(double time, double clickTime, double timeScale)
{
    UnlockLook look;
    // A NaN or sub-1 scale counts as 1; scale 2 plays the animation at half speed.
    const double scale = std::isfinite(timeScale) ? std::max(timeScale, 1.0) : 1.0;
    const double e = (time - clickTime) / scale;
    // A NaN time yields −1, so the padlock stays closed.
    look.elapsed = std::isfinite(e) ? e : -1;
    // Exactly at the click it still counts as closed.
    look.open = look.elapsed > 0;
    if (look.open) {
        look.disc = CardStyle::acceptGreen();
        look.shadowOpacity = 0.4;
        look.ring = 0.55;
        look.lift = 2.8 * springStep(look.elapsed);
        // Turns 24° per second plus an approach to 110°; at one second that is about 24 + 105.5 =
        // 129.5°.
        look.textRotation = 24 * look.elapsed + 110 * (1 - std::exp(-3.2 * look.elapsed));
    } else {
        look.disc = Qt::white;
        look.shadowOpacity = 0;
        look.ring = 0.2;
    }
    // Letters stay hidden until 0.12 s and are fully shown at 0.52 s; before the click this is 0.
    look.textProgress = std::clamp((look.elapsed - 0.12) / 0.4, 0.0, 1.0);
    // A half sine over 0.3 s, peaking at 0.06 at 0.15 s; lockScale goes 0.8 → 0.86 → 0.8.
    const double bump = look.open ? 0.06 * std::sin(std::numbers::pi * std::min(look.elapsed / 0.3, 1.0)) : 0;
    look.lockScale = 0.8 + bump;
    return look;
}

bool HUDStyle::lightMeter(HUDKind kind)
{
    return kind == HUDKind::brightness || kind == HUDKind::externalBrightness;
}

bool HUDStyle::barLayout(HUDKind kind, bool ring)
{
    // For unlock, caps lock and Focus, barLayout and ringLayout both return false whatever `ring`
    // is.
    return !ring && (kind == HUDKind::volume || kind == HUDKind::brightness || kind == HUDKind::externalBrightness);
}

bool HUDStyle::ringLayout(HUDKind kind, bool ring)
{
    return ring && (kind == HUDKind::volume || kind == HUDKind::brightness || kind == HUDKind::externalBrightness);
}

QString HUDStyle::content(HUDKind kind, bool ring)
{
    switch (kind) {
    case HUDKind::focus:
        return QStringLiteral("focus");
    case HUDKind::capsLock:
        return QStringLiteral("capsLock");
    case HUDKind::unlock:
        return QStringLiteral("unlock");
    // Volume, brightness and external brightness land here.
    default:
        return ring ? QStringLiteral("ring") : QStringLiteral("bar");
    }
}

QSizeF HUDStyle::contentPadding(HUDKind kind, bool ring)
{
    const QString drawn = content(kind, ring);
    return drawn == QLatin1String("bar") || drawn == QLatin1String("focus") ? QSizeF(18, 12) : QSizeF(0, 0);
}

QStringList HUDStyle::graphemes(const QString &text)
{
    QStringList characters;
    // Consecutive boundaries bound each cluster; an empty span is skipped, so empty text yields an
    // empty list.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            characters << text.mid(start, end - start);
        start = end;
    }
    return characters;
}

QVariantList HUDStyle::circularLetters(const QString &text, double radius)
{
    const QStringList characters = graphemes(text);
    QVariantList letters;
    // 24 letters sit 15° apart; with no letters the loop never runs, so nothing is divided by
    // zero.
    for (qsizetype i = 0; i < characters.size(); ++i)
        letters << QVariantMap{{QStringLiteral("text"), characters[i]},
                               {QStringLiteral("angle"), 360.0 / double(characters.size()) * double(i)},
                               {QStringLiteral("radius"), radius}};
    return letters;
}
