#include "Controller/NotchController.h"

#include "Controller/NotchTrayActions.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"
#include "Tray/TrayCardSource.h"
#include "Tray/TrayDropDelegate.h"

void NotchController::makeTrayWiring()
{
    m_trayActions = std::make_unique<NotchTrayActions>(*m_model, *m_sources.tray, *m_sources.airdrop, m_scheduler,
                                                       m_defaults, NotchTrayActions::Services{});
    m_trayDrop = std::make_unique<TrayDropDelegate>(*m_model, *m_sources.tray, m_defaults);
    // The tray card is loaded with its card only: it finds the tray and its actions here.
    TrayCardSource::shared().attach(m_sources.tray.get(), m_trayActions.get(), m_model.get());
}
