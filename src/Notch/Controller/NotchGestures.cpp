#include "Notch/Controller/NotchGestures.h"

#include "Notch/Core/NotchModel.h"

namespace {

// The model's observed hover flags, its pull flag and its tray request. The stretch, the drop
// zone and the missed list card are drawn by model operations that are not part of it yet:
// until they are, a pull only marks the notch as pulled, no point is in the drop zone and the
// missed strip's click changes nothing.
class ModelGestures final : public NotchGestures
{
public:
    explicit ModelGestures(NotchModel &model) : m_model(model) {}

    void setHover(bool overCard, bool overNotch, std::optional<QPointF>) override
    {
        m_model.setIsHoveringCard(overCard);
        m_model.setIsHoveringNotch(overNotch);
    }
    void pull(double distance) override { m_model.isPulling = distance > 0; }
    void endPull() override { m_model.isPulling = false; }
    void openTray() override { setTray(true); }
    void closeTray() override { setTray(false); }
    bool dropZoneContains(QPointF) const override { return false; }
    void toggleMissedList() override {}

private:
    void setTray(bool wanted)
    {
        if (m_model.trayRequested == wanted)
            return;
        m_model.trayRequested = wanted;
        if (m_model.onTrayChange)
            m_model.onTrayChange(wanted);
        m_model.wake();
    }

    NotchModel &m_model;
};

} // namespace

std::unique_ptr<NotchGestures> NotchGestures::forModel(NotchModel &model)
{
    return std::make_unique<ModelGestures>(model);
}
