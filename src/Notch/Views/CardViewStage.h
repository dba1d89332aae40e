#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <memory>

class CardLayout;
class CardRender;
class QQmlEngine;

// One card view drawn alone, on a black card of the card's size, with the three values of the
// card-view contract (FrontCardSwitch.h) set as the front card group sets them: for
// `notch-render --view` and the view tests. The view is looked up by its QML name, so any view
// of the contract can be staged, the neutral card included.
class CardViewStage
{
public:
    // `render` stays the caller's; the layout belongs to the stage.
    CardViewStage(QQmlEngine &engine, const QString &viewName, const NotchNotification &card, CardRender *render,
                  QSizeF size, double cornerRadius);
    ~CardViewStage();
    CardViewStage(const CardViewStage &) = delete;
    CardViewStage &operator=(const CardViewStage &) = delete;

    // The black card holding the view (no parent: hand it to ViewSnapshot), or null when the view
    // could not be built; `error()` then says why.
    QQuickItem *item() const { return m_item.get(); }
    QQuickItem *view() const { return m_view; }
    CardLayout *layout() const { return m_layout.get(); }
    QString error() const { return m_error; }

    // Gives the staged view (and its layout) another card, as the group does on a change in place.
    void setCard(const NotchNotification &card);

private:
    std::unique_ptr<CardLayout> m_layout;
    std::unique_ptr<QQuickItem> m_item;
    QPointer<QQuickItem> m_view;
    QString m_error;
};
