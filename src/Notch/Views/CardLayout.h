#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardRender.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The rules object of one card view: what the view shows for its card and the frame's render
// values, worked out in C++ and tested by tables, so the view's QML only binds. The front-card
// switch makes exactly one per card view it loads (FrontCardSwitch::makeLayout) and keeps its
// card and render values current; a view never builds one itself and hands the one it got to
// its parts. Views with no rules of their own get this base. Part of the card-view contract
// (see FrontCardSwitch.h).
class CardLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // The card the rules are for.
    Q_PROPERTY(NotchNotification card READ card NOTIFY cardChanged)
    // The frame's render values the rules follow, or null.
    Q_PROPERTY(CardRender *render READ render NOTIFY renderChanged)

public:
    explicit CardLayout(QObject *parent = nullptr);

    const NotchNotification &card() const { return m_card; }
    void setCard(const NotchNotification &card);
    CardRender *render() const { return m_render; }
    void setRender(CardRender *render);

Q_SIGNALS:
    void cardChanged();
    void renderChanged();

protected:
    // Works the rules out again: after a new card, a new render object, or a change of its
    // reply values.
    virtual void refresh() {}
    // The render object's blob width or retracting flag changed (during a drop, every frame):
    // only rules that follow the blob's shape override this.
    virtual void followShape() {}

private:
    NotchNotification m_card;
    QPointer<CardRender> m_render;
    QList<QMetaObject::Connection> m_connections;
};
