#include "Controller/NotchScreens.h"

#include <algorithm>

namespace {

constexpr double minimumHardwarePanelWidth = 380;
constexpr double hardwarePanelMargin = 160;
constexpr double drawnNotchWidth = 180;
constexpr double drawnPanelWidth = 540;
constexpr double minimumDrawnNotchHeight = 24;
constexpr double cardRoomBelowNotch = 18 + 384;

bool hasHousing(const ScreenDescription &screen)
{
    return screen.safeAreaTop > 0 && screen.auxiliaryTopLeft && screen.auxiliaryTopRight;
}

NotchGeometry withPanel(QSizeF notch, bool hardware, double panelWidth, double scale)
{
    NotchGeometry geometry;
    geometry.notchSize = notch;
    geometry.hasHardwareNotch = hardware;
    geometry.panelSize = QSizeF(panelWidth, notch.height() + cardRoomBelowNotch);
    geometry.backingScale = scale;
    return geometry;
}

} // namespace

namespace NotchScreens {

QString rawValue(ScreenTarget target)
{
    switch (target) {
    case ScreenTarget::mac:
        return QStringLiteral("mac");
    case ScreenTarget::main:
        return QStringLiteral("main");
    case ScreenTarget::all:
        return QStringLiteral("all");
    }
    return {};
}

QString rawValue(NotificationScreens screens)
{
    switch (screens) {
    case NotificationScreens::all:
        return QStringLiteral("all");
    case NotificationScreens::primary:
        return QStringLiteral("primary");
    case NotificationScreens::others:
        return QStringLiteral("others");
    }
    return {};
}

std::optional<ScreenTarget> screenTargetFromRawValue(const QString &raw)
{
    for (ScreenTarget target : {ScreenTarget::mac, ScreenTarget::main, ScreenTarget::all}) {
        if (raw == rawValue(target))
            return target;
    }
    return std::nullopt;
}

std::optional<NotificationScreens> notificationScreensFromRawValue(const QString &raw)
{
    for (NotificationScreens screens :
         {NotificationScreens::all, NotificationScreens::primary, NotificationScreens::others}) {
        if (raw == rawValue(screens))
            return screens;
    }
    return std::nullopt;
}

NotchGeometry measure(const ScreenDescription &screen)
{
    if (hasHousing(screen)) {
        const double width =
            screen.frame.width() - screen.auxiliaryTopLeft->width() - screen.auxiliaryTopRight->width();
        const QSizeF notch(width, screen.safeAreaTop);
        return withPanel(notch, true, std::max(width, minimumHardwarePanelWidth) + hardwarePanelMargin,
                         screen.backingScale);
    }
    const double menuBar = screen.visibleFrame.top() - screen.frame.top();
    const QSizeF notch(drawnNotchWidth, std::max(menuBar, minimumDrawnNotchHeight));
    return withPanel(notch, false, drawnPanelWidth, screen.backingScale);
}

std::optional<ScreenDescription> notchScreen(const QList<ScreenDescription> &screens)
{
    for (const ScreenDescription &screen : screens) {
        if (screen.safeAreaTop > 0 && screen.auxiliaryTopLeft)
            return screen;
    }
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

QList<ScreenDescription> screensFor(ScreenTarget target, const QList<ScreenDescription> &screens)
{
    switch (target) {
    case ScreenTarget::mac:
        if (std::optional<ScreenDescription> notch = notchScreen(screens))
            return {*notch};
        return {};
    case ScreenTarget::main:
        if (!screens.isEmpty())
            return {screens.first()};
        return {};
    case ScreenTarget::all: {
        const std::optional<ScreenDescription> notch = notchScreen(screens);
        if (!notch)
            return {};
        QList<ScreenDescription> chosen{*notch};
        for (const ScreenDescription &screen : screens) {
            if (screen.name != notch->name)
                chosen.append(screen);
        }
        return chosen;
    }
    }
    return {};
}

QRectF panelFrame(const ScreenDescription &screen, const QSizeF &panelSize)
{
    return QRectF(screen.frame.center().x() - panelSize.width() / 2, screen.frame.top(), panelSize.width(),
                  panelSize.height());
}

NotchGeometry noScreenGeometry()
{
    return withPanel(QSizeF(drawnNotchWidth, minimumDrawnNotchHeight), false, drawnPanelWidth, 1);
}

} // namespace NotchScreens
