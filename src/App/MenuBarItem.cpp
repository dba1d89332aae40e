/*
 * Ties the tray item and its popover to the controller. Usage and colour-scheme signals redraw the
 * icon and label through refreshIcon, while tray clicks and notch right clicks both end in
 * togglePopover. The popover reports its close, and that close's scheduler uptime blocks a reopen
 * for reopenGuard seconds. The callbacks handed to the owned status item and popover capture a
 * QPointer and are cleared in the destructor.
 */
#include "App/MenuBarItem.h"

#include "AI/Usage/AIUsageFeed.h"
#include "App/MenuBarUsageImage.h"
#include "App/StatusItem.h"
#include "Controller/NotchController.h"
#include "Controller/NotchPanel.h"
#include "Platform/ActivationPolicy.h"
#include "Platform/ColorSchemeSource.h"
#include "Platform/SymbolCatalog.h"
#include "Support/Scheduler.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcMenuBarItem, "quillanthor.app.menubar", QtInfoMsg)

namespace {
// The drop symbol at 17 pt, drawn at twice the size for sharp trays.
constexpr int kMenuBarSymbolPixels = 44;
} // namespace

MenuBarItem::MenuBarItem(NotchController &controller, std::unique_ptr<StatusItem> statusItem,
                         std::unique_ptr<PopoverHost> popover, Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_controller(controller), m_statusItem(std::move(statusItem)), m_popover(std::move(popover)),
      m_scheduler(scheduler)
{
    QPointer<MenuBarItem> self(this);
    m_popover->onClosed = [self] {
        if (self)
            self->popoverClosed();
    };
    // Without a tray no click handler is set, and refreshIcon also returns early, so the item
    // stays untouched.
    if (m_statusItem->isAvailable()) {
        m_statusItem->onClicked = [self] {
            if (self)
                self->clicked();
        };
    } else {
        qCInfo(lcMenuBarItem) << "this desktop shows no tray icons: the menu opens with a right click on the notch";
    }
    for (auto signal : {&NotchController::menuBarUsageChanged, &NotchController::aiConnectedChanged,
                        &NotchController::menuBarUsageBackgroundChanged, &NotchController::menuBarUsageStyleChanged,
                        &NotchController::aiUsageSnapshotChanged})
        connect(&controller, signal, this, &MenuBarItem::refreshIcon);
    // The translucent gauge is drawn for the desktop's light or dark bar.
    connect(&ColorSchemeSource::shared(), &ColorSchemeSource::changed, this, &MenuBarItem::refreshIcon);
    // Sets the first icon and label now instead of waiting for a signal.
    refreshIcon();
}

MenuBarItem::~MenuBarItem()
{
    // The owned items are destroyed after this body runs, so their callbacks are emptied first.
    m_popover->onClosed = nullptr;
    m_statusItem->onClicked = nullptr;
}

Scheduler &MenuBarItem::scheduler() const
{
    return m_scheduler ? *m_scheduler : Scheduler::shared();
}

void MenuBarItem::clicked()
{
    togglePopover(m_statusItem->geometry());
}

void MenuBarItem::toggleAtNotch(NotchPanel *panel, const QRectF &rect)
{
    if (!panel)
        return;
    // Example: a rect at (100, 0) in a panel whose frame starts at (500, 20) anchors at (600, 20).
    togglePopover(rect.translated(panel->frame().topLeft()));
}

void MenuBarItem::togglePopover(const QRectF &anchor)
{
    if (m_popover->isShown()) {
        m_popover->close();
        return;
    }
    // m_closedAt starts at -1e9, so the first open always passes. If the popover closed at uptime
    // 10.0, a toggle at 10.1 is dropped and one at 10.3 opens it.
    if (scheduler().uptime() - m_closedAt < reopenGuard)
        return;
    ActivationPolicy::shared().activate();
    m_popover->open(anchor);
}

void MenuBarItem::popoverClosed()
{
    m_closedAt = scheduler().uptime();
}

std::optional<AIUsageLimit> MenuBarItem::shownLimit() const
{
    const std::optional<MenuBarUsageChoice> choice = m_controller.menuBarUsage();
    // A chosen tool that is not among the connected ones shows no gauge, even when it has a
    // snapshot.
    if (!choice || !m_controller.aiConnected().count(choice->tool))
        return std::nullopt;
    const std::optional<AIUsageSnapshot> snapshot = m_controller.usageFeed(choice->tool).snapshot();
    if (!snapshot)
        return std::nullopt;
    switch (choice->kind) {
    case AIUsageLimit::Kind::session:
        return snapshot->session;
    case AIUsageLimit::Kind::weekly:
        return snapshot->weekly;
    case AIUsageLimit::Kind::model:
        return snapshot->model;
    }
    return std::nullopt;
}

QString MenuBarItem::accessibilityText(const AIUsageLimit &limit)
{
    // The percent is rounded to a whole number: 42.6 gives "43%" after the window's name.
    return QStringLiteral("Quillanthor, %1 %2%").arg(limit.name).arg(qint64(std::round(limit.percent)));
}

void MenuBarItem::refreshIcon()
{
    if (!m_statusItem->isAvailable())
        return;
    const std::optional<AIUsageLimit> limit = shownLimit();
    const std::optional<MenuBarUsageChoice> choice = m_controller.menuBarUsage();
    std::optional<MenuBarUsageImage::Image> gauge;
    if (limit && choice)
        gauge = MenuBarUsageImage::menuBarUsageImage(limit->percent, choice->tool, m_controller.menuBarUsageBackground(),
                                                     m_controller.menuBarUsageStyle());
    // The image comes from a cache: an unchanged gauge is the same image and is not set again.
    const qint64 iconKey = gauge ? gauge->image.cacheKey() : 0;
    // A key of 0 stands for the bare symbol; m_iconSet makes the very first call set the icon even
    // then.
    if (!m_iconSet || iconKey != m_iconKey) {
        m_iconSet = true;
        m_iconKey = iconKey;
        m_statusItem->setIcon(gauge ? QIcon(QPixmap::fromImage(gauge->image)) : menuBarSymbolImage());
    }
    const QString label = limit ? accessibilityText(*limit) : QStringLiteral("Quillanthor");
    // The label is written only when it differs, as for the icon.
    if (m_statusItem->label() != label)
        m_statusItem->setLabel(label);
}

QIcon MenuBarItem::menuBarSymbolImage()
{
    // Built once per process on the first call. The mask flag lets the tray recolour the white
    // symbol, and a missing symbol yields an empty icon.
    static const QIcon icon = [] {
        const QImage image = SymbolCatalog::shared().image(
            QStringLiteral("drop.circle.fill"), QSize(kMenuBarSymbolPixels, kMenuBarSymbolPixels), QColor(Qt::white));
        QIcon result = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
        result.setIsMask(true);
        return result;
    }();
    return icon;
}
