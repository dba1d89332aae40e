/*
 * Shared card helpers: the playback clock text, battery side names through the translator, and
 * colour lookups that interpolate linearly between evenly spaced RGB stops, with the HUD level
 * colours mixed from white towards that lookup.
 */
#include "Notch/Views/CardColors.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace {

QColor cardColorsOpaque(const CardColors::Stop &c)
{
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), 1.0f);
}

QColor cardColorsLevel(double level, double strength)
{
    const double t = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    const CardColors::Stop c = CardColors::gradientColor(CardColors::hudLevelStops(), t);
    // The mix grows with the level and reaches full strength at 4/7: at level 0.25, m is 0.55 ×
    // strength, so each channel moves 55 % of the way from white towards the gradient colour.
    const double m = std::min(1.0, t * 1.4 + 0.2) * strength;
    return cardColorsOpaque({1 + m * (c[0] - 1), 1 + m * (c[1] - 1), 1 + m * (c[2] - 1)});
}

} // namespace

CardColors::CardColors(QObject *parent) : QObject(parent)
{
}

CardColors *CardColors::create(QQmlEngine *, QJSEngine *)
{
    return new CardColors;
}

QString CardColors::mediaTimeText(double seconds)
{
    // A huge or missing time has no sensible reading: it shows as the start.
    const double whole = std::isfinite(seconds) ? std::floor(std::min(seconds, 1e9)) : 0.0;
    const qint64 s = whole < 1 ? 0 : qint64(whole);
    if (s >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    return QString::asprintf("%lld:%02lld", s / 60, s % 60);
}

QString CardColors::batterySideLabel(const QString &label)
{
    if (label == QLatin1String("S"))
        return QCoreApplication::translate("CardColors", "Sinistro");
    if (label == QLatin1String("D"))
        return QCoreApplication::translate("CardColors", "Destro");
    if (label.isEmpty())
        return {};
    // Any other label is looked up as its own translation source under the same context.
    return QCoreApplication::translate("CardColors", label.toUtf8().constData());
}

CardColors::Stop CardColors::gradientColor(const QList<Stop> &stops, double t)
{
    if (stops.isEmpty())
        return {0, 0, 0};
    if (stops.size() == 1)
        return stops.first();
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    // Each stop sits at i / (n − 1); with five stops, t = 0.6 gives x = 2.4, which is 40 % of the
    // way from stop 2 to stop 3.
    const double x = t * double(stops.size() - 1);
    // Capping i at n − 2 keeps t = 1 on the last pair with f = 1 instead of reading past the end.
    const qsizetype i = std::min<qsizetype>(stops.size() - 2, qsizetype(x));
    const double f = x - double(i);
    const Stop &a = stops.at(i);
    const Stop &b = stops.at(i + 1);
    return {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
}

QColor CardColors::pastelColor(double t)
{
    return cardColorsOpaque(gradientColor(pastelStops(), t));
}

QColor CardColors::hudLevelColor(double level)
{
    return cardColorsLevel(level, 1.0);
}

QColor CardColors::hudLevelSoftColor(double level)
{
    return cardColorsLevel(level, 0.55);
}

const QList<CardColors::Stop> &CardColors::pastelStops()
{
    static const QList<Stop> stops = {
        {0.93, 0.93, 0.96}, {0.79, 0.73, 0.93}, {0.66, 0.55, 0.91}, {0.87, 0.56, 0.82}, {0.94, 0.56, 0.66}};
    return stops;
}

const QList<CardColors::Stop> &CardColors::hudLevelStops()
{
    static const QList<Stop> stops = {
        {0.18, 0.42, 0.97}, {0.43, 0.51, 0.95}, {0.66, 0.55, 0.91}, {0.87, 0.56, 0.82}, {0.94, 0.56, 0.66}};
    return stops;
}
