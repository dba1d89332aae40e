#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Support/Date.h"

#include <QString>
#include <atomic>

// The greeting at launch and the goodbye before quitting: ordinary message cards with a waving
// hand. The application shell builds them; MessageCard draws them round the hand because `wave`
// is set.

// Set once by whatever must quit without the goodbye card (power-off, the settings reset, the
// in-place updater); never cleared by the application.
inline std::atomic<bool> skipGoodbye{false};

namespace Greeting {
// Hold times of the two cards, in seconds.
constexpr double greetingHold = 2.4;
constexpr double goodbyeHold = 1.4;
// The launch waits this long before the greeting drops.
constexpr double greetingDelay = 0.6;
} // namespace Greeting

// The greeting or goodbye card: the program's own message card titled `title`, held `holdSeconds`,
// with the yellow "hand.wave.fill" symbol and the waving hand.
NotchNotification greetingNotification(const QString &title, double holdSeconds);

// "Buongiorno" from 5 to 12 h, "Buon pomeriggio" from 13 to 17 h, "Buonasera" otherwise, by the
// hour of `date` in the local time zone (localised).
QString greetingTitle(Date date);
// The same rule for an hour of the day (0 … 23).
QString greetingTitleForHour(int hour);
