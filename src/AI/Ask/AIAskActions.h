#pragma once

#include "AI/Ask/AIAskCenter.h"
#include "AI/Ask/AIAskPending.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;
class QUuid;

// What the ask views may do to held asks: answer, hand over to the terminal, fold and unfold
// the question panel, type. The views never reach the ask centre themselves; the notch
// controller gives this one object its centre, held weakly: without one every action does
// nothing, `queued` is 0 and `pending` null. Asks are named by their id's text; an id that names
// no held ask does nothing.
class AIAskActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AIAskActions &shared();
    static AIAskActions *create(QQmlEngine *, QJSEngine *);

    void setCenter(AIAskCenter *center);
    // Asks held outside a centre (the notch simulator's), asked when no centre is set: the held
    // ask of an id, how many wait, and the options a panel starts with ticked.
    struct Elsewhere
    {
        std::function<AIAskPending *(const QUuid &)> pending;
        std::function<int()> queued;
        std::function<QStringList(const QUuid &)> picked;
    };
    void setElsewhere(Elsewhere elsewhere);
    QStringList initialPicks(const QString &id) const;
    AIAskCenter *center() const { return m_center; }

    Q_INVOKABLE void allow(const QString &id);
    Q_INVOKABLE void deny(const QString &id);
    Q_INVOKABLE void terminal(const QString &id);
    Q_INVOKABLE void dismiss(const QString &id);
    // Held asks besides the shown one.
    Q_INVOKABLE int queued() const;
    Q_INVOKABLE AIAskPending *pending(const QString &id) const;
    Q_INVOKABLE void expand(const QString &id, bool open);
    Q_INVOKABLE void answer(const QString &id, const QString &text);
    Q_INVOKABLE void typing(const QString &id, bool on);

Q_SIGNALS:
    // The held asks changed (one came, went, or changed its panel).
    void asksChanged();

private:
    explicit AIAskActions(QObject *parent = nullptr);

    QPointer<AIAskCenter> m_center;
    Elsewhere m_elsewhere;
    QMetaObject::Connection m_connection;
};
