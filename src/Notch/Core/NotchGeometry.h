#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The notch and panel sizes of one screen, as the controller measured them. A plain value:
// the model stores it and re-snaps its springs whenever any field changes.
struct NotchGeometry
{
    Q_GADGET
    QML_VALUE_TYPE(notchGeometry)

    // Width and height of the notch, in points.
    Q_PROPERTY(QSizeF notchSize MEMBER notchSize)
    // True on a screen with a camera notch; false when the notch is drawn by us.
    Q_PROPERTY(bool hasHardwareNotch MEMBER hasHardwareNotch)
    // Size of the notch panel, in points.
    Q_PROPERTY(QSizeF panelSize MEMBER panelSize)
    // The screen's backing scale factor (device pixels per point).
    Q_PROPERTY(double backingScale MEMBER backingScale)

public:
    QSizeF notchSize;
    bool hasHardwareNotch = false;
    QSizeF panelSize;
    double backingScale = 1.0;

    // Field by field, with exact floating-point comparison.
    friend bool operator==(const NotchGeometry &a, const NotchGeometry &b)
    {
        return a.notchSize.width() == b.notchSize.width() && a.notchSize.height() == b.notchSize.height()
            && a.hasHardwareNotch == b.hasHardwareNotch && a.panelSize.width() == b.panelSize.width()
            && a.panelSize.height() == b.panelSize.height() && a.backingScale == b.backingScale;
    }
    friend bool operator!=(const NotchGeometry &a, const NotchGeometry &b) { return !(a == b); }
};
