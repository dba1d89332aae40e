#pragma once

#include "Settings/MenuBarUsage.h"

#include <QIcon>
#include <QObject>
#include <QRectF>
#include <memory>
#include <optional>

class NotchController;
class NotchPanel;
class PopoverHost;
class Scheduler;
class StatusItem;

// The application's menu-bar item and its popover: a click on the item, or a right click on the
// notch (through the application delegate), toggles the popover; the item's label follows the
// AI usage gauge the user chose.
//
// Contract:
// - Created once, when launching has finished, and kept for the life of the process.
// - A toggle closes an open popover; it opens one only when at least 0.25 s passed since the
//   last close, so the click on the item that closed the popover doesn't reopen it.
// - Where the desktop has no tray, one line says so in the log and the popover still opens from
//   the notch.
// - Main thread only.
class MenuBarItem : public QObject
{
    Q_OBJECT
public:
    static constexpr double reopenGuard = 0.25;

    MenuBarItem(NotchController &controller, std::unique_ptr<StatusItem> statusItem,
                std::unique_ptr<PopoverHost> popover, Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~MenuBarItem() override;

    StatusItem &statusItem() const { return *m_statusItem; }
    PopoverHost &popover() const { return *m_popover; }

    // A click on the item: the popover under it.
    void clicked();
    // A right click on the notch: the popover under `rect` of `panel` (panel points).
    void toggleAtNotch(NotchPanel *panel, const QRectF &rect);
    // Closes an open popover, or opens it under `anchor` (global coordinates).
    void togglePopover(const QRectF &anchor);

    // Sets the icon and the label from the gauge's choice and the usage now.
    void refreshIcon();
    // The usage window the item shows: the chosen tool's chosen window while the tool is
    // connected and has data; none otherwise.
    std::optional<AIUsageLimit> shownLimit() const;
    // "Quillanthor, " + the window's name + " " + the rounded percent + "%".
    static QString accessibilityText(const AIUsageLimit &limit);

    // The application's drop symbol, drawn once; empty when the symbol is missing.
    static QIcon menuBarSymbolImage();

private:
    void popoverClosed();
    Scheduler &scheduler() const;

    NotchController &m_controller;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<PopoverHost> m_popover;
    Scheduler *m_scheduler;
    double m_closedAt = -1e9; // scheduler uptime of the last close
    bool m_iconSet = false;
    qint64 m_iconKey = 0; // the gauge image shown; 0: the bare symbol
};
