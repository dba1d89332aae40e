#pragma once

#include "Notch/Views/CardLayout.h"
#include "Records/ConnectionAlert.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rules of the connection card: the alert's texts and the two beats of its icon (white and
// uncrossed at first, then, once settled, the event's colour with a lost link crossed out). The
// view settles the icon 0.45 s after the card was posted, on the frame time.
class ConnectionCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // The record carries an alert; without one the card shows nothing of its own.
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    // When the card was posted (the frame time's scale): the entrance beats are timed from it.
    Q_PROPERTY(double postedAt READ postedAt NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // The event is a loss (the detail is then medium weight and coloured).
    Q_PROPERTY(bool lost READ lost NOTIFY changed)
    // The event's colour: green, orange or red.
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    // The icon's symbol before and after it settles.
    Q_PROPERTY(QString startSymbol READ startSymbol NOTIFY changed)
    Q_PROPERTY(QString settledSymbol READ settledSymbol NOTIFY changed)
    // White at 65 % for a return; the event's colour at 95 % for a loss.
    Q_PROPERTY(QColor detailColor READ detailColor NOTIFY changed)
    // Seconds after posting at which the icon settles.
    Q_PROPERTY(double settleDelay READ settleDelay CONSTANT)

public:
    static constexpr double settleSeconds = 0.45;

    explicit ConnectionCardLayout(QObject *parent = nullptr);

    double settleDelay() const { return ConnectionCardLayout::settleSeconds; }
    bool valid() const { return m_alert.has_value(); }
    double postedAt() const { return m_postedAt; }
    QString title() const;
    QString detail() const;
    bool lost() const;
    QColor accent() const;
    QString startSymbol() const;
    QString settledSymbol() const;
    QColor detailColor() const;

Q_SIGNALS:
    void changed();

protected:
    void refresh() override;

private:
    std::optional<ConnectionAlert> m_alert;
    double m_postedAt = 0;
};
