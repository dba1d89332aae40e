#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The frame's values a card view draws with, one object per front card: the notch frame writes
// it every frame, a renderer that draws a card alone sets it by hand. Part of the card-view
// contract (see FrontCardSwitch.h). Setters signal only on a real change.
class CardRender : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The front card group hands every card view its render values")

    // The frame time, seconds since 1 January 2001 UTC: what animated card content runs on.
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    // The card blob's width this frame, in points (the placeholder morph follows it).
    Q_PROPERTY(double blobWidth READ blobWidth WRITE setBlobWidth NOTIFY shapeChanged)
    // The model's phase is retracting.
    Q_PROPERTY(bool retracting READ retracting WRITE setRetracting NOTIFY shapeChanged)
    // The reply situation: the pointer is over the card (never in the lock layout), a reply is
    // being typed on it, and the card is drawn in the lock-screen layout.
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY replyChanged)
    Q_PROPERTY(bool replying READ replying WRITE setReplying NOTIFY replyChanged)
    Q_PROPERTY(bool lock READ lock WRITE setLock NOTIFY replyChanged)

public:
    explicit CardRender(QObject *parent = nullptr);

    double time() const { return m_time; }
    void setTime(double time);
    double blobWidth() const { return m_blobWidth; }
    void setBlobWidth(double width);
    bool retracting() const { return m_retracting; }
    void setRetracting(bool retracting);
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);
    bool replying() const { return m_replying; }
    void setReplying(bool replying);
    bool lock() const { return m_lock; }
    void setLock(bool lock);

Q_SIGNALS:
    void timeChanged();
    void shapeChanged();
    void replyChanged();

private:
    double m_time = 0;
    double m_blobWidth = 0;
    bool m_retracting = false;
    bool m_hovering = false;
    bool m_replying = false;
    bool m_lock = false;
};
