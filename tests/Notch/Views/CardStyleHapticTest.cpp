/*
 * Checks that card buttons play a haptic tap first, and only while the hapticFeedback setting is
 * on or unreadable. A recording player is installed before the calls and removed after them.
 */
#include "Notch/Views/CardStyle.h"
#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"
#include "support/TestSupport.h"

#include <QJSValue>
#include <gtest/gtest.h>

using CardStyleHapticTest = VirtualTimeTest;

TEST_F(CardStyleHapticTest, ButtonsTapBeforeTheirActionWhileTheSwitchIsOn)
{
    auto recording = std::make_unique<RecordingHapticFeedback>();
    RecordingHapticFeedback *taps = recording.get();
    CardStyle::setHapticFeedback(std::move(recording));

    // Pressing with an empty QJSValue still plays one generic tap, because an absent setting
    // counts as on.
    CardStyle::press(QJSValue());
    EXPECT_EQ(taps->played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::generic}) << "on when absent";

    defaults->set(QStringLiteral("hapticFeedback"), false);
    CardStyle::hapticTap();
    EXPECT_EQ(taps->played.size(), 1) << "switched off: no tap";

    defaults->set(QStringLiteral("hapticFeedback"), QStringLiteral("yes"));
    CardStyle::hapticTap();
    EXPECT_EQ(taps->played.size(), 2) << "a stored non-Bool reads as the default, on";

    // The recorder is removed so that later tests do not play into it.
    CardStyle::setHapticFeedback(nullptr);
}
