#pragma once

#include "Records/PermissionSnapshot.h"
#include "Settings/SettingsSection.h"
#include "Support/Scheduler.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

class ActivationPolicy;
class Defaults;
class QQmlEngine;
class QQuickView;
class ScreenProvider;
class SettingsHost;
class SettingsNavigation;

// What the window controller works with; each left empty means the process's own.
struct SettingsWindowDependencies
{
    Scheduler *scheduler = nullptr;
    Defaults *defaults = nullptr;
    ScreenProvider *screens = nullptr; // Qt's screens when null
    ActivationPolicy *activation = nullptr;
    std::function<QPointF()> pointer;                    // the cursor's position when empty
    std::function<PermissionSnapshot()> readPermissions; // PermissionProbes::current when empty
};

// The settings window: built once (hidden or on the first show), opened at a section from
// anywhere, regular application while open and menu-bar accessory once closed. It also runs the
// two timed duties of the window: the permission poll (every 1.5 s while open) and
// the pane's scroll to a target (0.45 s after it is set).
//
// Contract:
// - show() sets the section when given, builds the window if needed, places a hidden window on
//   the pointer's screen, marks the navigation open and asks for the regular policy; one turn
//   later, only if still open, it activates again and refreshes the permissions.
// - The frame is kept in the user defaults under "QuillanthorSettings.v2" ("x y width height");
//   a new window takes it when it is whole and at least the minimum size, else it is centred.
// - There is no Dock, vibrancy or Space here: the policy is recorded, and wake and activation
//   have nothing to refresh.
// - Main thread only.
class SettingsWindowController : public QObject
{
    Q_OBJECT
public:
    static constexpr double pollSeconds = 1.5;
    static constexpr double scrollDelaySeconds = 0.45;
    static constexpr QSize contentSize{820, 600};
    static constexpr QSize minimumSize{760, 520};
    static inline const QString frameKey = QStringLiteral("QuillanthorSettings.v2");

    using Dependencies = SettingsWindowDependencies;

    explicit SettingsWindowController(Dependencies dependencies, QObject *parent = nullptr);
    SettingsWindowController() : SettingsWindowController(Dependencies()) {}
    ~SettingsWindowController() override;

    static SettingsWindowController &shared();

    SettingsNavigation *navigation() const { return m_navigation; }
    QQuickView *window() const { return m_window.get(); }
    // The engine the window's view is built in: the application's own, so the view shares its
    // loaded types, compiled documents and script heap instead of keeping a second set. Set before
    // the window is built; without one the view makes an engine of its own.
    void setEngine(QQmlEngine *engine) { m_engine = engine; }

    void show(SettingsHost *host, std::optional<SettingsSection> section = std::nullopt);
    QQuickView *ensureWindow(SettingsHost *host);
    // Stores a fresh snapshot when it differs from the navigation's.
    void refreshPermissions();

private:
    void windowClosed();
    void saveFrame();
    std::optional<QRectF> savedFrame() const;
    void placeOnPointerScreen();
    void scheduleScroll();
    Scheduler &scheduler() const;
    Defaults &defaults() const;

    Dependencies m_deps;
    std::unique_ptr<ScreenProvider> m_ownScreens;
    SettingsNavigation *m_navigation;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickView> m_window;
    QPointer<SettingsHost> m_host;
    TimerId m_poll = 0;
    TimerId m_scroll = 0;
    bool m_restoringFrame = false;
};
