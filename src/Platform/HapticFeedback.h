#pragma once

#include <QList>
#include <memory>

// The light tap of the trackpad that confirms an action.
//
// Contract: main thread; perform() returns at once and never fails. Whether the user wants taps
// ("hapticFeedback") is the caller's decision. isAvailable() is fixed for the object's life: false
// where no device can play a tap, and the settings then offer no switch for it.
class HapticFeedback
{
public:
    enum class Pattern { generic, alignment, levelChange };

    virtual ~HapticFeedback() = default;
    virtual void perform(Pattern pattern) = 0;
    virtual bool isAvailable() const { return true; }

    static std::unique_ptr<HapticFeedback> create();
};

// Linux desktops have no haptic trackpad feedback: the tap is felt nowhere.
class NoHapticFeedback final : public HapticFeedback
{
public:
    void perform(Pattern) override {}
    bool isAvailable() const override { return false; }
};

// Tests: the patterns played, in order.
class RecordingHapticFeedback final : public HapticFeedback
{
public:
    void perform(Pattern pattern) override { played << pattern; }
    QList<Pattern> played;
};

inline std::unique_ptr<HapticFeedback> HapticFeedback::create()
{
    return std::make_unique<NoHapticFeedback>();
}
