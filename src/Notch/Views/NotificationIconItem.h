#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A card's icon in the frame it is given (cards give 42 × 42 pt): the application's own image,
// fitted keeping its aspect ratio, or a tile with continuous corners of radius 11 in the
// symbol's tint with the symbol in white. A white tint becomes a dark grey tile so the white
// symbol stays visible.
class NotificationIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // The card whose icon is drawn.
    Q_PROPERTY(NotchNotification card READ card WRITE setCard NOTIFY iconChanged)
    // The icon is an application image (the card view then scales it by 1.2).
    Q_PROPERTY(bool isImage READ isImage NOTIFY iconChanged)

public:
    explicit NotificationIconItem(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

    // The tile colour for a symbol tint: white gives the grey of white level 0.3.
    static QColor tileColor(const QColor &tint);

    const NotchNotification &card() const { return m_card; }
    void setCard(const NotchNotification &card);
    bool isImage() const { return m_icon && m_icon->asImage(); }

Q_SIGNALS:
    void iconChanged();

private:
    NotchNotification m_card;
    std::optional<NotchNotification::Icon> m_icon;
};
