#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardRender.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <optional>

class NotchModel;

// What the hosts of the views a card places by name have in common. The card loads such a view
// without handing anything down, so its host finds, among the ancestors of `view`, the nearest
// card view (an item with a `card` and a `render`) and the nearest notch model (an item with a
// `model`). It looks again when `view` is set, when the component completes and when the view
// gets a parent; after each look the subclass connects to what was found (`hostsFound`). What a
// host reads of the card and does with presses is its own.
//
// A card given to the host (a view drawn alone: a test, a renderer) wins over the found one.
class CardViewHost : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)

    // The view whose ancestors are searched; usually the view's root item.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void viewChanged();

protected:
    explicit CardViewHost(QObject *parent = nullptr);

    // Runs after every look, also one that found nothing or had no view to start from.
    virtual void hostsFound() = 0;
    // Keeps `connection` until the next look.
    void keep(const QMetaObject::Connection &connection);
    // Calls this host's `method` (its normalised signature, "cardChanged()") whenever the found
    // card view's card changes.
    void followCard(const char *method);

    QQuickItem *cardView() const { return m_cardView; }
    CardRender *render() const { return m_render; }
    NotchModel *model() const;
    // The given card, else the found card view's, else an empty one.
    NotchNotification shownCard() const;
    void giveCard(const NotchNotification &card) { m_card = card; }

private:
    void findHosts();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_cardView;
    QPointer<CardRender> m_render;
    QPointer<QObject> m_modelOwner;
    std::optional<NotchNotification> m_card;
    QList<QMetaObject::Connection> m_connections;
};
