#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// One entry of the on-screen window list. Every field may be missing, as in the system's own
// list; readers decide what a missing one means.
struct WindowEntry
{
    std::optional<double> layer; // 0 for ordinary application windows, higher for raised ones
    std::optional<qint32> ownerPid;
    std::optional<QString> ownerName;
    std::optional<QString> name;
    std::optional<double> alpha;
    std::optional<QRectF> bounds; // global coordinates, origin at the top left of the first screen

    bool operator==(const WindowEntry &) const = default;
};

// The windows on screen, front to back, and the screens they lie on.
//
// Contract:
// - Main thread, answers at once.
// - windows() gives nothing when the list can't be read, which callers treat differently from
//   an empty list. `excludeDesktop` leaves out the desktop's own elements.
// - screens() are in the same coordinates as the window bounds (top-left origin, y downwards),
//   the first being the main screen.
// - The list that shared() gives lives for the whole process.
class WindowList
{
public:
    virtual ~WindowList() = default;

    // The list for this system unless replaced.
    static WindowList &shared();
    // Tests install their own; nullptr restores the system's.
    static void setShared(WindowList *list);

    virtual std::optional<QList<WindowEntry>> windows(bool excludeDesktop) = 0;
    virtual QList<QRectF> screens() = 0;
};

// Where other applications' windows can't be listed (no X server, or a Wayland session whose X
// server knows only the XWayland ones): a meeting window counts as visible. Screens come from Qt.
// On an X desktop shared() gives EwmhWindowList.
class UnreadableWindowList final : public WindowList
{
public:
    std::optional<QList<WindowEntry>> windows(bool) override { return std::nullopt; }
    QList<QRectF> screens() override;
};

// For tests: scripted windows and screens.
class FakeWindowList final : public WindowList
{
public:
    void setWindows(std::optional<QList<WindowEntry>> windows) { m_windows = std::move(windows); }
    void setScreens(QList<QRectF> screens) { m_screens = std::move(screens); }
    int readCount() const { return m_reads; }

    std::optional<QList<WindowEntry>> windows(bool) override
    {
        ++m_reads;
        return m_windows;
    }
    QList<QRectF> screens() override { return m_screens; }

private:
    std::optional<QList<WindowEntry>> m_windows;
    QList<QRectF> m_screens{QRectF(0, 0, 1512, 982)};
    int m_reads = 0;
};
