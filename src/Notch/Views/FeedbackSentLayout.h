#pragma once

#include "Notch/Views/SceneCardLayout.h"
#include "Records/FeedbackKind.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the feedback-sent card: the kind's thank-you line, and the reveal of the two texts
// 1.2 s after the card came on screen for a bug report, 0.8 s for the other kinds.
class FeedbackSentLayout : public SceneCardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // The card is a bug report: the swarm plays and the disc turns green at 3 s.
    Q_PROPERTY(bool isBug READ isBug NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString thankYou READ thankYou NOTIFY changed)

public:
    explicit FeedbackSentLayout(QObject *parent = nullptr);

    // The confirmation card for a message of `kind`: a `message` card that carries it.
    static NotchNotification makeCard(FeedbackKind kind);
    static QString thankYou(FeedbackKind kind);
    // Seconds after the card comes on screen at which the texts are revealed.
    static double revealDelay(FeedbackKind kind) { return kind == FeedbackKind::bug ? 1.2 : 0.8; }

    bool isBug() const { return m_kind == FeedbackKind::bug; }
    QString title() const;
    QString thankYou() const { return thankYou(m_kind); }

protected:
    void readCard(const NotchNotification &card) override;
    double textDelay() const override { return revealDelay(m_kind); }

private:
    FeedbackKind m_kind = FeedbackKind::other;
};
