#pragma once

#include "Notch/Core/DropletArray.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// One frame of the notch: everything the views draw for the notch shape, the card blob, the
// HUD, the droplets, the discard bubble, the back card and the pointer highlight, as computed by
// NotchModel::renderState for the frame's time. Coordinates are points in the notch panel,
// origin at its top-left corner, y growing downwards. A plain value; equal when every field is.
struct NotchRenderState
{
    Q_GADGET
    QML_VALUE_TYPE(notchRenderState)

    // The notch shape; it begins 40 pt above the panel's top edge.
    Q_PROPERTY(QRectF notchRect MEMBER notchRect)
    // Corner radius of the notch: 10 on a hardware notch, 9 on a drawn one.
    Q_PROPERTY(double notchRadius MEMBER notchRadius)
    // Frame of the card blob (the card on show, or the bubble it becomes).
    Q_PROPERTY(QRectF blobRect MEMBER blobRect)
    Q_PROPERTY(double blobRadius MEMBER blobRadius)
    // Radius of the ears at the notch's top corners, 0 to 10.
    Q_PROPERTY(double earRadius MEMBER earRadius)
    // How strongly blob and notch melt into each other, 0 or more.
    Q_PROPERTY(double gooeyness MEMBER gooeyness)
    // Opacity of the card's content, 0 to 1.
    Q_PROPERTY(double contentOpacity MEMBER contentOpacity)
    // Scale factor of the card's content.
    Q_PROPERTY(double contentScale MEMBER contentScale)
    Q_PROPERTY(QRectF hudRect MEMBER hudRect)
    Q_PROPERTY(double hudRadius MEMBER hudRadius)
    // How strongly the HUD melts into the notch, 0 or more.
    Q_PROPERTY(double hudGoo MEMBER hudGoo)
    // Opacity of the HUD, 0 to 1.
    Q_PROPERTY(double hudOpacity MEMBER hudOpacity)
    // Level drawn by the HUD's bar or ring, 0 to 1.
    Q_PROPERTY(double hudLevel MEMBER hudLevel)
    // 0 for the card, 1 for the small discard bubble.
    Q_PROPERTY(double discardSqueeze MEMBER discardSqueeze)
    // Progress of the discard ring, 0 to 1.
    Q_PROPERTY(double discardProgress MEMBER discardProgress)
    // Pop of the discard bubble, 0 to 1.
    Q_PROPERTY(double discardPoof MEMBER discardPoof)
    // Progress of the back card's move, 0 to 1.
    Q_PROPERTY(double backProgress MEMBER backProgress)
    // Opacity of the back card, 0 to 1.
    Q_PROPERTY(double backOpacity MEMBER backOpacity)
    // Extra drop of the back card, in points.
    Q_PROPERTY(double backDrop MEMBER backDrop)
    // The droplets as consecutive (centre x, centre y, size) triples; never empty.
    Q_PROPERTY(QList<float> drops READ dropList)
    // Number of droplet triples in `drops`.
    Q_PROPERTY(int dropCount READ dropCount)
    // Centre of the pointer highlight inside the card.
    Q_PROPERTY(QPointF tovrinPoint MEMBER tovrinPoint)
    // Strength of the highlight, 0 or more.
    Q_PROPERTY(double tovrinAmount MEMBER tovrinAmount)

public:
    QRectF notchRect;
    double notchRadius = 0;
    QRectF blobRect;
    double blobRadius = 0;
    double earRadius = 0;
    double gooeyness = 0;
    double contentOpacity = 0;
    double contentScale = 0;
    QRectF hudRect;
    double hudRadius = 0;
    double hudGoo = 0;
    double hudOpacity = 0;
    double hudLevel = 0;
    double discardSqueeze = 0;
    double discardProgress = 0;
    double discardPoof = 0;
    double backProgress = 0;
    double backOpacity = 0;
    double backDrop = 0;
    DropletArray drops{0.0f, 0.0f, 0.0f};
    QPointF tovrinPoint;
    double tovrinAmount = 0;

    int dropCount() const { return drops.count(); }
    QList<float> dropList() const { return drops.toList(); }

    // Field by field with exact comparison (QRectF's own == is fuzzy).
    friend bool operator==(const NotchRenderState &a, const NotchRenderState &b);
    friend bool operator!=(const NotchRenderState &a, const NotchRenderState &b) { return !(a == b); }
};
