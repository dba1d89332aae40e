#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "Missed/MissedMotion.h"
#include "Missed/MissedNotifications.h"
#include "Notch/Core/NotchModel.h"
class QQmlEngine;
class QJSEngine;

// What the missed views read and command: the notch model's missed list and the list card's
// actions (open, remove, clear all, unfold). The card views are loaded with their card only, so
// the owner of the model (the controller; a scenario runner) attaches it here once.
//
// Contract: main thread; one per process. The model is held weakly: once it is gone the views
// show nothing and the actions do nothing. A model whose list is not the persistent one offers
// no rows.
class MissedCardSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The list, or null.
    Q_PROPERTY(MissedNotifications *missed READ missed NOTIFY attached)
    // How the attached model's missed views move, or null.
    Q_PROPERTY(MissedMotion *motion READ motion NOTIFY attached)

public:
    static MissedCardSource &shared();
    static MissedCardSource *create(QQmlEngine *, QJSEngine *);

    // Also starts following the model's missed motion, so its changes are stamped from now on.
    void attach(NotchModel *model);
    MissedNotifications *missed() const;
    MissedMotion *motion() const { return MissedMotion::of(m_model); }
    // The missed motion of a model the root view shows (created on first use).
    Q_INVOKABLE MissedMotion *motionOf(NotchModel *model) const { return MissedMotion::of(model); }

    // The rows of the frame at `t`: one map per display row with "id", "title", "body" (masked,
    // or the application name), "time", "count", "progress", "extra", "expanded", "canExpand",
    // "clearance", "card" (the reopening card, for its icon) and "earlier" (maps with "text",
    // "time" and "entry", the entry's id).
    Q_INVOKABLE QVariantList rows(double t) const;
    // A click on a row: unfold it when it can and is folded (opening the entry when nothing is
    // found), otherwise open the entry.
    Q_INVOKABLE void rowClicked(const QString &id);
    // The chevron: unfold or fold, never open.
    Q_INVOKABLE void toggle(const QString &id);
    // An earlier message or an unfolded row: open the entry.
    Q_INVOKABLE void open(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void clearAll();

Q_SIGNALS:
    void attached();

private:
    MissedCardSource() = default;
    // The expand toggle: unfold or fold; with `orOpen` a row that finds nothing opens instead.
    void expand(const QUuid &id, bool orOpen);

    QPointer<NotchModel> m_model;
};
