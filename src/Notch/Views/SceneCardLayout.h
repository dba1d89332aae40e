#pragma once

#include "Notch/Views/CardLayout.h"
#include "Support/Scheduler.h"

#include <QUuid>
#include <QtQml/qqmlregistration.h>

class HapticFeedback;

// The rules a scene card shares (the update celebration, the feedback confirmation): when its
// scene started, and the reveal of its texts some time after the card came on screen, with one
// alignment tap when haptics are on. With reduced motion the scene is its final picture, the
// texts show from the start and nothing is tapped.
class SceneCardLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // When the scene started, on the frame time's scale (the card's posting time).
    Q_PROPERTY(double start READ start NOTIFY changed)
    // Motion is reduced: the scene is drawn at its final time.
    Q_PROPERTY(bool reduced READ reduced NOTIFY changed)
    // The texts are revealed.
    Q_PROPERTY(bool textShown READ textShown NOTIFY textShownChanged)

public:
    ~SceneCardLayout() override;

    // The scene time of a frame at `time` (the scene's final time when motion is reduced).
    Q_INVOKABLE double sceneTime(double time) const;

    // Tests hand in the tap they record; null restores the silent one of this platform.
    static void setHaptics(HapticFeedback *haptics);

    double start() const { return m_start; }
    bool reduced() const { return m_reduced; }
    bool textShown() const { return m_textShown; }

Q_SIGNALS:
    void changed();
    void textShownChanged();

protected:
    SceneCardLayout(double finalTime, QObject *parent);

    // A new card is on: read what the texts need from it.
    virtual void readCard(const NotchNotification &) {}
    // Seconds after the card came on screen at which the texts are revealed.
    virtual double textDelay() const = 0;

private:
    void refresh() final;
    void reveal(bool tap);

    double m_finalTime;
    QUuid m_cardId;
    double m_start = 0;
    bool m_reduced = false;
    bool m_textShown = false;
    TimerId m_revealTimer = 0;
};
