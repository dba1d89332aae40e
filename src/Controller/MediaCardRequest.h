#pragma once

class NotchModel;
class NotchNotification;

// A media card that the player asked for (a new track), as opposed to one opened by hovering:
// posted when the notch is idle (unless one is queued), in place of the missed pill or of the
// media card on show (keeping its live tabs), and never over another card or during a drop or
// a retract. Shared by the controller and the scenario runner.
namespace MediaCardRequest {
void show(NotchModel &model, const NotchNotification &card);
}
