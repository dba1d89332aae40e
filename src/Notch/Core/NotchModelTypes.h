#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Records of the notch model, named NotchModel::LockStackItem, ::LiveSwap, ::HoverDrop and
// ::AskExpansion there. They live at namespace level so the views can read them as values.

// One entry of the desk stack or the lock-screen stack; several cards of one application fold
// into one entry, which keeps its id.
struct NotchLockStackItem
{
    Q_GADGET
    QML_VALUE_TYPE(notchLockStackItem)
    // Identity of the entry, fixed at creation.
    Q_PROPERTY(QUuid id MEMBER id)
    // The card (a NotchNotification).
    Q_PROPERTY(QVariant notification READ notificationVariant)
public:
    QUuid id = QUuid::createUuid();
    NotchNotification notification;

    QVariant notificationVariant() const { return QVariant::fromValue(notification); }
};

// One cross-fade between two live tabs.
struct NotchLiveSwap
{
    Q_GADGET
    QML_VALUE_TYPE(notchLiveSwap)
    // The card being left and the card being switched to (NotchNotification values).
    Q_PROPERTY(QVariant from READ fromVariant)
    Q_PROPERTY(QVariant to READ toVariant)
    // When the swap began, seconds since 2001.
    Q_PROPERTY(double start MEMBER start)
public:
    NotchNotification from;
    NotchNotification to;
    double start = 0;

    QVariant fromVariant() const { return QVariant::fromValue(from); }
    QVariant toVariant() const { return QVariant::fromValue(to); }
};

// One droplet that leaves the notch edge while the pointer hovers.
struct NotchHoverDrop
{
    double born = 0;  // time of birth
    QPointF origin;   // where it leaves the card edge
    QPointF normal;   // outward direction, unit length
    double reach = 0; // how far it flies out, points
    double size = 0;
};

// The expanded size of an agent-question card.
struct NotchAskExpansion
{
    Q_GADGET
    QML_VALUE_TYPE(notchAskExpansion)
    // Id of the call payload of the card.
    Q_PROPERTY(QUuid id MEMBER id)
    Q_PROPERTY(QSizeF size MEMBER size)
public:
    QUuid id;
    QSizeF size;
};
