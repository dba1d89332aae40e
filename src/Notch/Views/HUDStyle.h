#pragma once

#include "Notch/Core/NotchModel.h"
#include "Notch/Views/HUDGlyphs.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The round badge of a level HUD: its disc, the icon's tint and the glow under it.
struct HUDBadgeLook
{
    Q_GADGET
    QML_VALUE_TYPE(hudBadgeLook)
    // The disc's colour (a pastel circle without a ring).
    Q_PROPERTY(QColor circle MEMBER circle)
    Q_PROPERTY(QColor tint MEMBER tint)
    // The glow: colour at an opacity, blurred by a radius in points.
    Q_PROPERTY(QColor shadow MEMBER shadow)
    Q_PROPERTY(double shadowOpacity MEMBER shadowOpacity)
    Q_PROPERTY(double shadowRadius MEMBER shadowRadius)

public:
    QColor circle;
    QColor tint;
    QColor shadow;
    double shadowOpacity = 0;
    double shadowRadius = 0;
};

// The volume HUD's speaker for one level: which waves show, how wide it is drawn and how far it
// moves right so the visible speaker stays centred.
struct HUDSpeakerLook
{
    Q_GADGET
    QML_VALUE_TYPE(hudSpeakerLook)
    Q_PROPERTY(bool slashed MEMBER slashed)
    // Presence of the first, second and third wave, 0 … 1.
    Q_PROPERTY(double wave1 MEMBER wave1)
    Q_PROPERTY(double wave2 MEMBER wave2)
    Q_PROPERTY(double wave3 MEMBER wave3)
    // The drawn width and the rightward shift, in points.
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double shift MEMBER shift)
    // Widths of the five speaker forms at this size.
    Q_PROPERTY(double bodyWidth MEMBER bodyWidth)
    Q_PROPERTY(double wave1Width MEMBER wave1Width)
    Q_PROPERTY(double wave2Width MEMBER wave2Width)
    Q_PROPERTY(double wave3Width MEMBER wave3Width)
    Q_PROPERTY(double slashWidth MEMBER slashWidth)

public:
    bool slashed = false;
    double wave1 = 0;
    double wave2 = 0;
    double wave3 = 0;
    double width = 0;
    double shift = 0;
    double bodyWidth = 0;
    double wave1Width = 0;
    double wave2Width = 0;
    double wave3Width = 0;
    double slashWidth = 0;
};

// The unlock HUD at one frame: the padlock closed before the click, then springing open in a
// green disc while the ring of letters fades and turns in.
struct UnlockLook
{
    Q_GADGET
    QML_VALUE_TYPE(unlockLook)
    // Seconds since the click, slowed by the time scale; negative before it.
    Q_PROPERTY(double elapsed MEMBER elapsed)
    Q_PROPERTY(bool open MEMBER open)
    Q_PROPERTY(QColor disc MEMBER disc)
    Q_PROPERTY(double shadowOpacity MEMBER shadowOpacity)
    Q_PROPERTY(double ring MEMBER ring)
    // Points by which the shackle is raised.
    Q_PROPERTY(double lift MEMBER lift)
    // Rotation of the ring of letters, degrees.
    Q_PROPERTY(double textRotation MEMBER textRotation)
    // The letters' opacity; their scale is 0.9 + 0.1 × this.
    Q_PROPERTY(double textProgress MEMBER textProgress)
    // The padlock's scale: 0.8 plus a short swell after the click.
    Q_PROPERTY(double lockScale MEMBER lockScale)

public:
    double elapsed = 0;
    bool open = false;
    QColor disc;
    double shadowOpacity = 0;
    double ring = 0;
    double lift = 0;
    double textRotation = 0;
    double textProgress = 0;
    double lockScale = 0.8;
};

// The rules of the HUD card's drawing: titles and the percentage, the badge and speaker looks,
// the unlock animation and the fixed colours. HUDCard.qml and its parts bind to these.
class HUDStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The glow under the brightness badge: sRGB (0.99, 0.74, 0.25).
    Q_PROPERTY(QColor brightnessGlow READ brightnessGlow CONSTANT)
    // The active Focus disc: white level 0.24.
    Q_PROPERTY(QColor focusGrey READ focusGrey CONSTANT)
    // The text laid round the unlocked padlock.
    Q_PROPERTY(QString unlockRingText READ unlockRingText CONSTANT)

public:
    explicit HUDStyle(QObject *parent = nullptr);
    static HUDStyle *create(QQmlEngine *, QJSEngine *);

    static QColor brightnessGlow();
    static QColor focusGrey();
    static QString unlockRingText();

    // Title of a HUD; `muted` counts for the volume only.
    Q_INVOKABLE static QString title(NotchHUD::Kind kind, bool muted);
    // The target as a whole percentage ("50%"), halves away from zero; a value that is not a
    // number reads 0%, one outside 0 … 1 is held to it.
    Q_INVOKABLE static QString percentText(double targetLevel);
    Q_INVOKABLE static int percent(double targetLevel);
    Q_INVOKABLE static QString percentLabel(int percent);
    Q_INVOKABLE static QString symbolName(NotchHUD::Kind kind, bool muted, double level);
    // Degrees the HUD symbol turns: the brightness sun by level × 200, the others not at all.
    Q_INVOKABLE static double symbolRotation(NotchHUD::Kind kind, double level);
    // The warm colour of brightness badges: white at low levels turning to a warm yellow.
    Q_INVOKABLE static QColor warmColor(double level);
    Q_INVOKABLE static HUDBadgeLook badge(NotchHUD::Kind kind, double level, bool muted);
    Q_INVOKABLE static HUDSpeakerLook speaker(double level, bool muted, double pointSize);
    // `time` and `clickTime` on one clock (seconds); a time scale below 1 counts as 1.
    Q_INVOKABLE static UnlockLook unlock(double time, double clickTime, double timeScale);
    // Style of the level meters by kind: the light style for the brightness kinds.
    Q_INVOKABLE static bool lightMeter(NotchHUD::Kind kind);
    // The bar layout is used (not the ring, unlock, caps lock or Focus content).
    Q_INVOKABLE static bool barLayout(NotchHUD::Kind kind, bool ring);
    Q_INVOKABLE static bool ringLayout(NotchHUD::Kind kind, bool ring);
    Q_INVOKABLE static bool isVolume(NotchHUD::Kind kind) { return kind == NotchHUD::Kind::volume; }
    // What the HUD card draws, in this order of choice: "focus", "capsLock", "unlock", "ring" or "bar".
    Q_INVOKABLE static QString content(NotchHUD::Kind kind, bool ring);
    // The padding round the content: 18 × 12 pt for the bar and Focus, none for the others.
    Q_INVOKABLE static QSizeF contentPadding(NotchHUD::Kind kind, bool ring);
    // The characters of a text as the reader sees them (grapheme clusters).
    Q_INVOKABLE static QStringList graphemes(const QString &text);
    // The letters of a text laid round a circle of `radius`: each {text, angle, radius}, the
    // angle in degrees clockwise from twelve o'clock, 360 / count apart.
    Q_INVOKABLE static QVariantList circularLetters(const QString &text, double radius);
};
