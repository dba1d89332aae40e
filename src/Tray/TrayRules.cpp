/*
 * Forwards each QML-invokable layout and timing rule to TrayCardModel or TrayIconPillState, so QML
 * and C++ share one computation. secondsShown is the only rule worked out here.
 */
#include "Tray/TrayRules.h"

#include "Tray/TrayCardModel.h"
#include "Tray/TrayPillState.h"

QRectF TrayRules::contentArea(double w, double h) const
{
    return TrayCardModel::contentArea(w, h);
}

QPointF TrayRules::rowPosition(double w, double h, int count, int index, double scroll) const
{
    return TrayCardModel::rowPosition(w, h, count, index, scroll);
}

QVariantMap TrayRules::pile(double w, double h, int depth, double scatterX, double scatterY, double size, double tilt,
                            bool targeted, bool lifted) const
{
    return TrayCardModel::pile(w, h, depth, scatterX, scatterY, size, tilt, targeted, lifted);
}

double TrayRules::spinnerSweep(double seconds) const
{
    return TrayCardModel::spinnerSweep(seconds);
}

double TrayRules::revealDelay(int index) const
{
    return TrayIconPillState::revealDelay(index);
}

double TrayRules::slideDelay(int index) const
{
    return TrayIconPillState::slideDelay(index);
}

bool TrayRules::revealDone(int index, double seconds) const
{
    return TrayIconPillState::revealDone(index, seconds);
}

double TrayRules::secondsShown(const NotchNotification &card, double time) const
{
    // Clamps at 0 for a card dated after the frame time: a card posted at 12.0 and read at frame
    // 11.9 gives 0, not -0.1.
    return std::max(0.0, time - card.date.seconds());
}
