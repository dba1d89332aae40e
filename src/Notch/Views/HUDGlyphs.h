#pragma once

#include "Notch/Core/NotchModel.h"

#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Small shared pieces of the HUD drawing: the symbol a HUD shows for its kind and level, the
// widths of the speaker symbols the volume HUD animates between, and the three-stroke waves
// glyph. Main thread only.
class HUDGlyphs
{
public:
    // Widths, in points, of "speaker.fill", "speaker.wave.1.fill", "speaker.wave.2.fill",
    // "speaker.wave.3.fill" and "speaker.slash.fill" at one point size.
    struct VolumeWidths
    {
        double body = 0;
        double wave1 = 0;
        double wave2 = 0;
        double wave3 = 0;
        double slash = 0;
        bool operator==(const VolumeWidths &) const = default;
    };

    static QString symbolName(NotchHUD::Kind kind, bool muted, double level);

    // Measured once per point size from the shipped symbols and kept for the process: a symbol
    // stands as tall as the point size and as wide as its drawing's proportions make it; one
    // the catalogue lacks counts as a square.
    static VolumeWidths volumeWidths(double pointSize);
    // How many point sizes were measured so far (the memo's misses).
    static int volumeWidthMeasurements();

    // Three open quadratic arcs bowing upwards, shorter from top to bottom, filling `rect`.
    static QPainterPath spotifyWaves(const QRectF &rect);
};
