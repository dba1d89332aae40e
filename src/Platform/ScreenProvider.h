#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One screen as the notch needs to know it. Rectangles are in points of the global desktop,
// y growing downwards (Qt's convention): `frame.top()` is the screen's upper edge.
struct ScreenDescription
{
    QString name;                           // identifies the screen while it stays attached
    QRectF frame;                           // the whole screen
    QRectF visibleFrame;                    // the screen less the menu bar (and docked panels)
    double safeAreaTop = 0;                 // height of a camera housing at the top edge, 0 without one
    std::optional<QRectF> auxiliaryTopLeft; // the free strip left of the housing
    std::optional<QRectF> auxiliaryTopRight;
    double backingScale = 1; // device pixels per point

    bool operator==(const ScreenDescription &) const = default;
};

// The attached screens, in the system's order: the first one holds the menu bar.
//
// Contract: screens() is cheap and answers the state of now; onScreensChanged is called on the
// main thread after a screen was attached, detached, moved or resized (possibly with no visible
// difference), never from inside screens(). An empty list is a normal state (no display attached
// yet), not an error. The owner sets the callback once.
class ScreenProvider
{
public:
    virtual ~ScreenProvider() = default;

    virtual QList<ScreenDescription> screens() const = 0;
    std::function<void()> onScreensChanged;

    // Qt's screens, with the notch that QUILLANTHOR_SIMULATED_NOTCH ("200x32") describes, if any.
    static std::unique_ptr<ScreenProvider> create();
};

// The screens Qt knows, primary screen first. No display here has a camera housing, so the
// safe-area inset is 0, unless a simulated notch is set: then the first screen reports a housing
// of that size at its top centre, with the two free strips beside it, as a notched laptop would.
class QtScreenProvider final : public ScreenProvider
{
public:
    QtScreenProvider();
    ~QtScreenProvider() override;

    QList<ScreenDescription> screens() const override;

    void setSimulatedNotch(std::optional<QSizeF> size);
    std::optional<QSizeF> simulatedNotch() const { return m_simulatedNotch; }
    // "200x32" → 200 × 32; none for anything else (non-numbers, zero or negative sizes).
    static std::optional<QSizeF> parseNotchSize(const QString &text);

private:
    class Watcher;
    std::unique_ptr<Watcher> m_watcher;
    std::optional<QSizeF> m_simulatedNotch;
};

// Tests: a list of screens that the test replaces; every change is reported.
class ScriptedScreenProvider final : public ScreenProvider
{
public:
    QList<ScreenDescription> screens() const override { return m_screens; }
    void setScreens(QList<ScreenDescription> screens)
    {
        m_screens = std::move(screens);
        if (onScreensChanged)
            onScreensChanged();
    }

private:
    QList<ScreenDescription> m_screens;
};

// The description of a notched screen: `frame` with a camera housing of `notch` at its top
// centre and the two free strips beside it, the menu bar as tall as the housing.
ScreenDescription notchedScreen(const QString &name, const QRectF &frame, const QSizeF &notch, double backingScale = 2);
// A screen without a housing whose menu bar is `menuBarHeight` tall (0: hidden menu bar).
ScreenDescription plainScreen(const QString &name, const QRectF &frame, double menuBarHeight, double backingScale = 1);
