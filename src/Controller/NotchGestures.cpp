#include "Controller/NotchGestures.h"

#include "Notch/Core/NotchModel.h"

namespace {

// The pointer machinery's calls, forwarded to the model.
class ModelGestures final : public NotchGestures
{
public:
    explicit ModelGestures(NotchModel &model) : m_model(model) {}

    void setHover(bool overCard, bool overNotch, std::optional<QPointF> point) override
    {
        m_model.setHover(overCard, overNotch, point);
    }
    void pull(double distance) override { m_model.pull(distance); }
    void endPull() override { m_model.endPull(); }
    void openTray() override { m_model.openTray(); }
    void closeTray() override { m_model.closeTray(); }
    bool dropZoneContains(QPointF point) const override { return m_model.dropZoneContains(point); }
    void toggleMissedList() override { m_model.toggleMissedList(); }

private:
    NotchModel &m_model;
};

} // namespace

std::unique_ptr<NotchGestures> NotchGestures::forModel(NotchModel &model)
{
    return std::make_unique<ModelGestures>(model);
}
