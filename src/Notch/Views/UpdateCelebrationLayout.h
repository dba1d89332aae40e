#pragma once

#include "Notch/Views/CardLayout.h"
#include "Support/Scheduler.h"

#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class HapticFeedback;

// The rules of the update-installed card: the scene's start, and the reveal of "Goditi il nuovo
// aggiornamento" and "(Maledetti bug)" 1.1 s after the card came on screen, with one alignment
// tap when haptics are on. With reduced motion the scene is its final picture, the texts show
// from the start and nothing is tapped.
class UpdateCelebrationLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)
    // When the scene started, on the frame time's scale (the card's posting time).
    Q_PROPERTY(double start READ start NOTIFY changed)
    Q_PROPERTY(bool reduced READ reduced NOTIFY changed)
    Q_PROPERTY(bool textShown READ textShown NOTIFY textShownChanged)

public:
    // The strike at 1.05 s, then 0.05 s more.
    static constexpr double revealDelay = 1.1;

    explicit UpdateCelebrationLayout(QObject *parent = nullptr);
    ~UpdateCelebrationLayout() override;

    // The scene time of a frame at `time` (10 when motion is reduced).
    Q_INVOKABLE double sceneTime(double time) const;

    // Tests hand in the tap they record; null restores the silent one of this platform.
    static void setHaptics(HapticFeedback *haptics);

    QString title() const;
    QString footnote() const;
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

    QUuid m_cardId;
    double m_start = 0;
    bool m_reduced = false;
    bool m_textShown = false;
    TimerId m_revealTimer = 0;
};
