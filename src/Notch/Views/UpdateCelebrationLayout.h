#pragma once

#include "Notch/Views/SceneCardLayout.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The rules of the update-installed card: "Goditi il nuovo aggiornamento" and "(Maledetti bug)"
// are revealed 1.1 s after the card came on screen.
class UpdateCelebrationLayout : public SceneCardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString footnote READ footnote CONSTANT)

public:
    // The strike at 1.05 s, then 0.05 s more.
    static constexpr double revealDelay = 1.1;

    explicit UpdateCelebrationLayout(QObject *parent = nullptr);

    QString title() const;
    QString footnote() const;

protected:
    double textDelay() const override { return revealDelay; }
};
