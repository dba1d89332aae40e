#pragma once

#include "Notch/Views/CardLayout.h"
#include "Records/FeedbackKind.h"
#include "Support/Scheduler.h"

#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class HapticFeedback;

// The rules of the feedback-sent card: the kind's thank-you line, when the scene started, and
// the reveal of the two texts with one alignment tap (1.2 s after the card came on screen for a
// bug report, 0.8 s for the other kinds). With reduced motion the scene is its final picture,
// the texts show at once and nothing is tapped.
class FeedbackSentLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // The card is a bug report: the swarm plays and the disc turns green at 3 s.
    Q_PROPERTY(bool isBug READ isBug NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString thankYou READ thankYou NOTIFY changed)
    // When the scene started, on the frame time's scale (the card's posting time).
    Q_PROPERTY(double start READ start NOTIFY changed)
    // Motion is reduced: the scene is drawn at its final time.
    Q_PROPERTY(bool reduced READ reduced NOTIFY changed)
    // The two texts are revealed.
    Q_PROPERTY(bool textShown READ textShown NOTIFY textShownChanged)

public:
    explicit FeedbackSentLayout(QObject *parent = nullptr);
    ~FeedbackSentLayout() override;

    // The confirmation card for a message of `kind`: a `message` card that carries it.
    static NotchNotification makeCard(FeedbackKind kind);
    static QString thankYou(FeedbackKind kind);
    // Seconds after the card comes on screen at which the texts are revealed.
    static double revealDelay(FeedbackKind kind) { return kind == FeedbackKind::bug ? 1.2 : 0.8; }
    // The scene time of a frame at `time` (10 when motion is reduced).
    Q_INVOKABLE double sceneTime(double time) const;

    // Tests hand in the tap they record; null restores the silent one of this platform.
    static void setHaptics(HapticFeedback *haptics);

    bool isBug() const { return m_kind == FeedbackKind::bug; }
    QString title() const;
    QString thankYou() const { return thankYou(m_kind); }
    double start() const { return m_start; }
    bool reduced() const { return m_reduced; }
    bool textShown() const { return m_textShown; }

Q_SIGNALS:
    void changed();
    void textShownChanged();

protected:
    void refresh() override;

private:
    void reveal(bool tap);

    FeedbackKind m_kind = FeedbackKind::other;
    QUuid m_cardId;
    double m_start = 0;
    bool m_reduced = false;
    bool m_textShown = false;
    TimerId m_revealTimer = 0;
};
