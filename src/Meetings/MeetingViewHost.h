#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class CardRender;
class NotchModel;

// How the meeting views that the notification card places by name (the join chip, the
// invitation chips, the meeting-soon and join-event cards, the countdown ring and text) reach
// what they draw and act on. The card loads them without handing anything down, so the host
// finds, among the view's ancestors, the nearest card view (an item with a `card` and a
// `render`) and the nearest notch model (a `model`), and turns the views' presses into the
// model's join and dismiss of the current card and the invitation's answer.
//
// A view that is drawn alone (a test, a renderer) sets `card` and `time` itself; given values
// win over found ones.
class MeetingViewHost : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The view whose ancestors are searched; usually the view's root item.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    // The card drawn: the one given, else the enclosing card view's.
    Q_PROPERTY(NotchNotification card READ card WRITE setCard NOTIFY cardChanged)
    // The frame time, seconds since 1 January 2001: the one given (> 0), else the enclosing card
    // view's render time.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // The card's join link's service (MeetingJoin::Service as a number; `other` without one).
    Q_PROPERTY(int joinService READ joinService NOTIFY cardChanged)
    // The card's meeting start (seconds since 2001), 0 without one.
    Q_PROPERTY(double meetingStart READ meetingStart NOTIFY cardChanged)
    // The card's icon is an application image.
    Q_PROPERTY(bool hasAppImage READ hasAppImage NOTIFY cardChanged)
    // The answer already given to the card's invitation (0 accept, 1 maybe, 2 decline), -1 none:
    // a chips view built again for the same card keeps the choice.
    Q_PROPERTY(int answered READ answered NOTIFY cardChanged)

public:
    explicit MeetingViewHost(QObject *parent = nullptr);

    // The press of a join button or chip: the notch model's join of the current card.
    Q_INVOKABLE void join();
    // The press of a meeting card's close button: the model's dismiss of the current card.
    Q_INVOKABLE void dismiss();
    // An answer chip (0 accept, 1 maybe, 2 decline): handed to `answerHandler`, by default
    // the invitation responder.
    Q_INVOKABLE void answer(int response);

    // Where answers go; the controller may install its own (diary, Calendar fallback, settling
    // the card). Arguments: the card's invitation and the answer.
    static std::function<void(const EventInvite &, int response)> &answerHandler();
    // Records an answer to the invitation of card `id` without sending it (simulations).
    static void recordAnswer(const QUuid &id, int response);
    int answered() const;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    NotchNotification card() const;
    void setCard(const NotchNotification &card);
    double time() const;
    void setTime(double time);
    int joinService() const;
    double meetingStart() const;
    bool hasAppImage() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void viewChanged();
    void cardChanged();
    void timeChanged();

private:
    void findHosts();
    NotchModel *model() const;

    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_cardView;
    QPointer<CardRender> m_render;
    QPointer<QObject> m_modelOwner;
    std::optional<NotchNotification> m_card;
    double m_time = 0;
    QList<QMetaObject::Connection> m_connections;
};
