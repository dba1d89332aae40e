#pragma once

#include "Notch/Views/CardLayout.h"
#include "Records/ConnectedDevice.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rules of the device card: the picture (the device's own, its symbol, or the drawing), the
// headline, the name, the status line and one ring per battery; two or more batteries take the
// two-row layout with compact rings.
class DeviceCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    // When the card was posted (the frame time's scale): the entrance beats are timed from it.
    Q_PROPERTY(double postedAt READ postedAt NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // The brand followed by " ·"; empty without one.
    Q_PROPERTY(QString statusPrefix READ statusPrefix NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // White at 65 % while connected, else the status colour at 95 %.
    Q_PROPERTY(QColor statusTextColor READ statusTextColor NOTIFY changed)
    // Any status but connected: the status line is set in medium weight.
    Q_PROPERTY(bool alert READ alert NOTIFY changed)
    // Critical or depleted: every ring's arc pulses.
    Q_PROPERTY(bool pulsing READ pulsing NOTIFY changed)
    // Two batteries or more: the two-row layout.
    Q_PROPERTY(bool twoRows READ twoRows NOTIFY changed)
    Q_PROPERTY(QVariant picture READ pictureValue NOTIFY changed) // a QImage
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    // The device's symbol; empty without one (or when a picture is shown).
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // The drawing's category and look, by raw value ("mouse", "ergonomicMouse").
    Q_PROPERTY(QString category READ category NOTIFY changed)
    Q_PROPERTY(QString look READ look NOTIFY changed)
    // One map per battery: symbol, label (the side label), level.
    Q_PROPERTY(QVariantList batteries READ batteries NOTIFY changed)

public:
    explicit DeviceCardLayout(QObject *parent = nullptr);

    bool valid() const { return m_device.has_value(); }
    double postedAt() const { return m_postedAt; }
    QString eyebrow() const;
    QString name() const { return m_device ? m_device->name : QString(); }
    QString statusPrefix() const;
    QString statusSymbol() const;
    QColor statusColor() const;
    QString statusText() const;
    QColor statusTextColor() const;
    bool alert() const;
    bool pulsing() const;
    bool twoRows() const { return m_device && m_device->batteries.size() >= 2; }
    QVariant pictureValue() const;
    bool hasPicture() const { return m_device && m_device->image && !m_device->image->isNull(); }
    QString symbol() const;
    QString category() const;
    QString look() const;
    QVariantList batteries() const;

    // The ring rules for QML: colours and the arc's share of the circle.
    Q_INVOKABLE static QColor levelColor(int level);
    Q_INVOKABLE static QColor labelColor(int level, bool compact);
    Q_INVOKABLE static double arcFraction(int level, bool filled);
    // The pulsing arc's opacity `seconds` after the pulse began: an ease-in-out swing from 1 to 0.4
    // and back, 0.9 s each way, for ever; 1 before it begins.
    Q_INVOKABLE static double pulseOpacity(double seconds);
    // The symbols' one bounce `seconds` after it began: up to 1.15 and back to 1 within 0.4 s.
    Q_INVOKABLE static double bounceScale(double seconds);

Q_SIGNALS:
    void changed();

protected:
    void refresh() override;

private:
    std::optional<ConnectedDevice> m_device;
    double m_postedAt = 0;
};
