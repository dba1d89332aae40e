#pragma once

#include <QIcon>
#include <QRectF>
#include <QString>
#include <functional>

// The application's item in the desktop's menu bar (on Linux the tray: a StatusNotifierItem or
// an XEmbed icon, whichever the desktop offers).
//
// Contract: main thread. isAvailable() is fixed at creation: an unavailable item shows nothing
// and never calls onClicked. geometry() is the item's place on screen in global coordinates,
// empty when the desktop doesn't tell.
class StatusItem
{
public:
    virtual ~StatusItem() = default;
    virtual bool isAvailable() const = 0;
    virtual void setIcon(const QIcon &icon) = 0;
    // The text assistive technologies and the tooltip read.
    virtual void setLabel(const QString &label) = 0;
    virtual QString label() const = 0;
    virtual QRectF geometry() const = 0;

    // A click (any button) on the item.
    std::function<void()> onClicked;
};

// The popover window that hangs under the item or the notch.
//
// Contract: main thread. open() builds fresh content and shows it with its top edge centred
// under `anchor` (global coordinates); close() hides it and drops the content. Every way the
// popover closes (close(), a click outside it, the content's own close) ends in onClosed.
class PopoverHost
{
public:
    virtual ~PopoverHost() = default;
    virtual bool isShown() const = 0;
    virtual void open(const QRectF &anchor) = 0;
    virtual void close() = 0;

    std::function<void()> onClosed;
};

// Tests: a status item that records what it shows.
class RecordingStatusItem final : public StatusItem
{
public:
    bool isAvailable() const override { return available; }
    void setIcon(const QIcon &icon) override
    {
        ++iconSets;
        lastIcon = icon;
    }
    void setLabel(const QString &label) override
    {
        ++labelSets;
        m_label = label;
    }
    QString label() const override { return m_label; }
    QRectF geometry() const override { return place; }
    void click()
    {
        if (available && onClicked)
            onClicked();
    }

    bool available = true;
    QRectF place{1400, 0, 24, 24};
    QIcon lastIcon;
    int iconSets = 0;
    int labelSets = 0;

private:
    QString m_label;
};

// Tests: a popover that records where it opened; closeFromOutside() stands for a click elsewhere.
class RecordingPopoverHost final : public PopoverHost
{
public:
    bool isShown() const override { return shown; }
    void open(const QRectF &anchor) override
    {
        shown = true;
        anchors << anchor;
    }
    void close() override
    {
        if (!shown)
            return;
        shown = false;
        if (onClosed)
            onClosed();
    }
    void closeFromOutside() { close(); }

    bool shown = false;
    QList<QRectF> anchors;
};
