/*
 * Creates the tray actions and the tray drop delegate over the model, the file tray and the
 * AirDrop sender from the sources, using the controller's scheduler and defaults.
 */
#include "Notch/Controller/NotchController.h"

#include "Notch/Controller/NotchTrayActions.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"
#include "Tray/TrayDropDelegate.h"

void NotchController::makeTrayWiring()
{
    m_trayActions = std::make_unique<NotchTrayActions>(*m_model, *m_sources.tray, *m_sources.airdrop, m_scheduler,
                                                       m_defaults, NotchTrayActions::Services{});
    m_trayDrop = std::make_unique<TrayDropDelegate>(*m_model, *m_sources.tray, m_defaults);
}
