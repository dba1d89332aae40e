#pragma once

#include "Notch/Views/CardLayout.h"
#include "Records/MacBatteryAlert.h"

#include <QColor>
#include <QMetaObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rules of the Mac battery card: the alert's event evaluated with the state on display,
// which is the live battery of the device-card feed whenever it has one (unless the alert is a
// demonstration), else the alert's own state. Follows the live battery while the card is shown.
class MacBatteryCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    // When the card was posted (the frame time's scale): the entrance beats are timed from it.
    Q_PROPERTY(double postedAt READ postedAt NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The level on display, percent.
    Q_PROPERTY(int level READ level NOTIFY changed)
    // Red, orange or green for a low or critical alert off the adapter (by level); green otherwise.
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    // A low or critical alert off the adapter: the detail is medium weight in the tint.
    Q_PROPERTY(bool urgent READ urgent NOTIFY changed)
    // A critical alert off the adapter: the fill breathes.
    Q_PROPERTY(bool pulsing READ pulsing NOTIFY changed)
    // On the adapter, below 100 % and not charged: the glyph shows the bolt.
    Q_PROPERTY(bool showsBolt READ showsBolt NOTIFY changed)
    Q_PROPERTY(QColor detailColor READ detailColor NOTIFY changed)

public:
    explicit MacBatteryCardLayout(QObject *parent = nullptr);

    bool valid() const { return m_alert.has_value(); }
    double postedAt() const { return m_postedAt; }
    QString title() const;
    QString detail() const;
    int level() const { return displayState().level; }
    QColor tint() const;
    bool urgent() const;
    bool pulsing() const;
    bool showsBolt() const;
    QColor detailColor() const;

    MacBatteryState displayState() const;

    // The glyph's fill width in points for `level` in a battery `innerWidth` wide: none at 0 or
    // less, else at least 2.5 pt, full from 100.
    Q_INVOKABLE static double fillWidth(double level, double innerWidth = 42);

Q_SIGNALS:
    void changed();

protected:
    void refresh() override;

private:
    std::optional<MacBatteryAlert> m_alert;
    double m_postedAt = 0;
};
