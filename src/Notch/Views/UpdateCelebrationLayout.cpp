/*
 * Supplies the update-installed card's two translated texts on top of SceneCardLayout. That base
 * is given UpdateScene::finalTime, and the texts wait revealDelay.
 */
#include "Notch/Views/UpdateCelebrationLayout.h"

#include "Notch/Views/UpdateScene.h"

#include <QCoreApplication>

UpdateCelebrationLayout::UpdateCelebrationLayout(QObject *parent) : SceneCardLayout(UpdateScene::finalTime, parent)
{
}

QString UpdateCelebrationLayout::title() const
{
    return QCoreApplication::translate("UpdateCelebrationCard", "Goditi il nuovo aggiornamento");
}

QString UpdateCelebrationLayout::footnote() const
{
    return QCoreApplication::translate("UpdateCelebrationCard", "(Maledetti bug)");
}
