#pragma once

#include "Notch/Core/NotchGeometry.h"
#include "Platform/ScreenProvider.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <optional>

// Where the notch appears: which screens carry a notch panel, and on which of those panels
// cards are shown. Neither choice is stored: every launch starts with `mac` and `all`.
namespace NotchScreenChoice {
Q_NAMESPACE

enum class ScreenTarget {
    mac,  // "mac": the notch screen only
    main, // "main": the first screen of the system's list (the one with the menu bar) only
    all,  // "all": the notch screen first, then every other screen in the system's order
};
Q_ENUM_NS(ScreenTarget)

enum class NotificationScreens {
    all,     // "all": every notch panel
    primary, // "primary": the main panel only
    others,  // "others": the extra panels only
};
Q_ENUM_NS(NotificationScreens)

} // namespace NotchScreenChoice

using ScreenTarget = NotchScreenChoice::ScreenTarget;
using NotificationScreens = NotchScreenChoice::NotificationScreens;

// The notch measured per screen, the notch screen, and the screens of each target. Pure
// functions of the screen descriptions: no side effects.
namespace NotchScreens {

QString rawValue(ScreenTarget target);
QString rawValue(NotificationScreens screens);
// The case of exactly that raw value; none for any other text.
std::optional<ScreenTarget> screenTargetFromRawValue(const QString &raw);
std::optional<NotificationScreens> notificationScreensFromRawValue(const QString &raw);

// The notch of one screen. A camera housing (a top safe-area inset and both free strips beside
// it) gives its own size and a panel max(notch width, 380) + 160 wide; otherwise the notch is
// drawn 180 wide, as tall as the menu bar but at least 24, in a 540 wide panel. The panel is
// always notch height + 402 tall.
NotchGeometry measure(const ScreenDescription &screen);
// The screen the notch lives on: the first with a top inset and a free strip left of it, else
// the first screen; none only without screens.
std::optional<ScreenDescription> notchScreen(const QList<ScreenDescription> &screens);
// The screens that carry a notch panel for `target`, the main panel's first.
QList<ScreenDescription> screensFor(ScreenTarget target, const QList<ScreenDescription> &screens);
// A panel of `panelSize` hanging from the top edge of `screen`, centred across it.
QRectF panelFrame(const ScreenDescription &screen, const QSizeF &panelSize);
// The geometry used while no screen is attached: a drawn notch under a 24 pt menu bar.
NotchGeometry noScreenGeometry();

} // namespace NotchScreens
