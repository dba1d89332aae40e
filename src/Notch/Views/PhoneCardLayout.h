#pragma once

#include "Notch/Views/CardLayout.h"
#include "Records/PhoneConnection.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The rules of the phone card: the phone's picture or symbol and its name (both frozen once the
// card is on screen), and the live status line and battery from the device-card feed (a
// demonstration shows its own information and never asks the feed).
class PhoneCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    // When the card was posted (the frame time's scale): the entrance beats are timed from it.
    Q_PROPERTY(double postedAt READ postedAt NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // The cable symbol's colour: white at 65 %, orange or green.
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    // The status text's colour: orange with an orange status, else white at 65 %.
    Q_PROPERTY(QColor statusTextColor READ statusTextColor NOTIFY changed)
    // The information carries a battery level (the battery is shown).
    Q_PROPERTY(bool hasLevel READ hasLevel NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    Q_PROPERTY(bool charging READ charging NOTIFY changed)
    Q_PROPERTY(QColor batteryTint READ batteryTint NOTIFY changed)
    // The art: a picture when there is one, else a symbol, else the phone drawing.
    Q_PROPERTY(QVariant picture READ pictureValue NOTIFY changed) // a QImage
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)

public:
    explicit PhoneCardLayout(QObject *parent = nullptr);

    // Freezes the art and the title as they are now (the view calls it when it comes on screen).
    Q_INVOKABLE void freeze();
    // The battery glyph's fill rule (the Mac battery card's).
    Q_INVOKABLE static double fillWidth(double level);

    bool valid() const { return m_phone.has_value(); }
    double postedAt() const { return m_postedAt; }
    QString title() const;
    QString statusText() const;
    QColor statusColor() const;
    QColor statusTextColor() const;
    bool hasLevel() const;
    int level() const;
    bool charging() const;
    QColor batteryTint() const;
    QImage picture() const;
    QVariant pictureValue() const { return QVariant::fromValue(picture()); }
    bool hasPicture() const { return !picture().isNull(); }
    QString symbol() const;

Q_SIGNALS:
    void changed();

protected:
    void refresh() override;

private:
    std::optional<PhoneInfo> info() const;

    std::optional<PhoneConnection> m_phone;
    double m_postedAt = 0;
    QUuid m_cardId;
    bool m_frozen = false;
    QImage m_frozenPicture;
    QString m_frozenSymbol;
    QString m_frozenTitle;
};
