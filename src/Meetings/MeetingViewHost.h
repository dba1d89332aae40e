#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/CardViewHost.h"

#include <QtQml/qqmlregistration.h>
#include <functional>

// How the meeting views that the notification card places by name (the join chip, the
// invitation chips, the meeting-soon and join-event cards, the countdown ring and text) reach
// what they draw and act on: the enclosing card view and notch model (found as CardViewHost
// says); the host turns the views' presses into the model's join and dismiss of the current
// card and the invitation's answer.
//
// A view that is drawn alone (a test, a renderer) sets `card` and `time` itself; given values
// win over found ones.
class MeetingViewHost : public CardViewHost
{
    Q_OBJECT
    QML_ELEMENT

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

    NotchNotification card() const { return shownCard(); }
    void setCard(const NotchNotification &card);
    double time() const;
    void setTime(double time);
    int joinService() const;
    double meetingStart() const;
    bool hasAppImage() const;

Q_SIGNALS:
    void cardChanged();
    void timeChanged();

private:
    void hostsFound() override;

    double m_time = 0;
};
