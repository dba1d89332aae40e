#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <array>

// Two colour stops (darker first) and an accent taken from a track's artwork, so the media
// card can tint itself. Grey, dark or mostly transparent artwork gives the neutral palette.
struct ArtworkPalette
{
    using RGB = std::array<double, 3>; // sRGB, 0…1

    QList<RGB> stops; // two entries, the darker first
    RGB accent{};

    bool operator==(const ArtworkPalette &) const = default;

    // The fixed palette of artwork without usable colour.
    static const ArtworkPalette &neutral();
    // Pure function of the image's pixels; safe on any thread.
    static ArtworkPalette analyze(const QImage &image);
    // The stops as opaque colours, in order.
    QList<QColor> colors() const;

    static RGB rgbToHSV(double r, double g, double b);
    static RGB hsvToRGB(double h, double s, double v);
};
