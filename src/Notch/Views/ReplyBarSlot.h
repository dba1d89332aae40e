#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Core/Spring.h"
#include "Notch/Views/NotchFrame.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Where the front card group puts the reply bar: the strip under a card that is being answered
// but has no reply row of its own (a card that can't answer inline, or any card in the lock
// layout). The card's size already holds the bar's height (NotchModel::cardSize); the card view
// takes the rest, from the top. The bar fades in while sliding down from 8 pt above its place
// and leaves the same way, on a spring read at the frame time; the card's resize, which always
// comes with it, keeps the frames coming while it moves.
//
// The bar is a messaging view: the group loads it by URL, and a new `identity` builds a new one
// (an empty draft, the field focused afresh).
class ReplyBarSlot : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The frame followed; every frame re-reads the model through it. The motion starts from the
    // first frame that has a model.
    Q_PROPERTY(NotchFrame *frame READ frame WRITE setFrame NOTIFY frameChanged)
    // The bar belongs under the current card now.
    Q_PROPERTY(bool present READ present NOTIFY changed)
    // The bar is drawn: present, or still fading out.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // 0 … 1: the bar's opacity; its offset from its place is −8 × (1 − appear) pt.
    Q_PROPERTY(double appear READ appear NOTIFY changed)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY changed)
    // The id of the card the drawn bar belongs to; empty while none is drawn.
    Q_PROPERTY(QString identity READ identity NOTIFY changed)
    // The height of the card view over the bar: the card's size without the bar while it is
    // present, the whole card's size otherwise.
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY changed)
    // The bar's height, in points.
    Q_PROPERTY(double barHeight READ barHeight CONSTANT)

public:
    static constexpr double barHeightPoints = 44;
    // How far above its place the bar enters from and leaves to, in points.
    static constexpr double entryOffset = 8;
    // The spring of the bar's entrance and exit: 0.3 s, critically damped.
    static constexpr double motionResponse = 0.3;
    static constexpr double motionDamping = 1.0;

    explicit ReplyBarSlot(QObject *parent = nullptr);

    // The bar stands under `card` while it is being answered, has a reply target, and either
    // can't answer inline or the lock layout is on (the lock layout's card has no reply row).
    static bool isPresent(const NotchNotification &card, bool replying, bool lockLayout);

    NotchFrame *frame() const { return m_frame; }
    void setFrame(NotchFrame *frame);
    bool present() const { return m_present; }
    bool shown() const { return !m_identity.isEmpty(); }
    double appear() const { return m_appear; }
    double offsetY() const { return -entryOffset * (1 - m_appear); }
    QString identity() const { return m_identity; }
    double cardHeight() const { return m_cardHeight; }
    double barHeight() const { return barHeightPoints; }

Q_SIGNALS:
    void frameChanged();
    void changed();

private:
    void update();

    QPointer<NotchFrame> m_frame;
    QMetaObject::Connection m_frameConnection;
    bool m_started = false;
    bool m_present = false;
    Spring m_motion;
    double m_appear = 0;
    QString m_identity;
    double m_cardHeight = 0;
};
