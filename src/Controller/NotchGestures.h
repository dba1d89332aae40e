#pragma once

#include <QPointF>
#include <memory>
#include <optional>

class NotchModel;

// What the pointer machinery hands to the notch model: the hover report, the pull stretch,
// the tray card wanted or not, the drop zone and the missed list's toggle.
//
// Contract: main thread; every call returns at once.
class NotchGestures
{
public:
    virtual ~NotchGestures() = default;

    // Over the card, over the notch, and the pointer in panel points; none when the pointer
    // left the main panel.
    virtual void setHover(bool overCard, bool overNotch, std::optional<QPointF> point) = 0;
    // The notch is pulled `distance` points down (0 or more).
    virtual void pull(double distance) = 0;
    // The pull ended: the notch springs back.
    virtual void endPull() = 0;
    virtual void openTray() = 0;
    virtual void closeTray() = 0;
    // A file dragged to `point` (panel points) counts as aimed at the notch.
    virtual bool dropZoneContains(QPointF point) const = 0;
    // Shows the missed list card, or ends it while it is on show.
    virtual void toggleMissedList() = 0;

    // The model's own operations as it has them.
    static std::unique_ptr<NotchGestures> forModel(NotchModel &model);
};
